#pragma once

#include <cstdint>

namespace fader {

// Where a fader's motion stands: at rest on its target, held off after the press, or
// travelling down, slowly up, or fast up.
enum class Phase { Resting, HeldOff, Down, UpSlow, UpFast };

// The phase of a travel that began ElapsedMs ago: nothing moves during the hold-off; down
// (quieter) is never slowed; up (louder) is slow until the slow phase has passed.
constexpr Phase PhaseOfTravel(std::uint64_t ElapsedMs, bool GoingDown, std::uint32_t HoldOffMs,
                              std::uint32_t SlowPhaseMs) {
    if (ElapsedMs < HoldOffMs) return Phase::HeldOff;
    if (GoingDown) return Phase::Down;
    return ElapsedMs > SlowPhaseMs ? Phase::UpFast : Phase::UpSlow;
}

}  // namespace fader
