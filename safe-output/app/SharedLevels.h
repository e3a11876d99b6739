#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace safe {

// What the main loop tells the data thread of the levels to go to, and what it hears back. Each
// value is an atomic of its own: a setting read half old for one cycle is still under the
// ramp's rules, which the data thread applies.
struct SharedLevels {
    static constexpr std::size_t MostChannels = 64;

    std::array<std::atomic<double>, MostChannels> targetDb{};
    std::atomic<bool> muted{false};
    std::atomic<std::uint32_t> generation{0};

    std::array<std::atomic<double>, MostChannels> heardDb{};
    // The frames of the graph's last cycle: its quantum.
    std::atomic<std::size_t> cycleFrames{1024};
    // The data thread's scheduling policy once it has run, -1 before.
    std::atomic<int> schedulingPolicy{-1};

    SharedLevels() {
        for (auto& level : heardDb) level.store(-INFINITY);
        for (auto& level : targetDb) level.store(-INFINITY);
    }
};

}  // namespace safe
