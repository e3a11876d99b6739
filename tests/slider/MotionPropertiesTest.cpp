#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "Gesture.h"
#include "RandomUse.h"
#include "SliderSubject.h"

namespace {

constexpr std::uint32_t FiveMinutes = 5 * 60 * 1000;
constexpr std::uint32_t JustBeforeFiveMinutes = FiveMinutes - 60;

// Ten minutes of presses above and below the handle, taps, drags both ways and releases, with
// the timer running throughout.
Gesture TenMinutesOfUse() {
    Gesture G;
    const int PressRows[] = {200, 20, 240, 120, 5, 180, 60};
    const int DragRows[] = {90, 230, 10, 150};
    std::uint32_t At = 0;
    for (int Cycle = 0; At < 2 * FiveMinutes; ++Cycle) {
        G.Press(At, PressRows[Cycle % 7]);
        const std::uint32_t Hold = 60 + static_cast<std::uint32_t>(Cycle % 11) * 150;
        if (Cycle % 3 == 0) G.TicksTo(At + Hold / 2).Drag(At + Hold / 2 + 1, DragRows[Cycle % 4]);
        G.TicksTo(At + Hold).Release(At + Hold + 1);
        std::uint32_t Next = At + Hold + 1000;
        // One press lands just before the five-minute mark, to be held across it.
        if (At < JustBeforeFiveMinutes && Next > JustBeforeFiveMinutes)
            Next = JustBeforeFiveMinutes;
        G.TicksTo(Next - 1);
        At = Next;
    }
    return G;
}

TEST(SliderMotionProperties, SameTraceWhenTheClockWrapsMidway) {
    const Gesture Use = TenMinutesOfUse();
    // One rig at a time: each installs its own clock.
    const auto TraceFrom = [&Use](std::uint32_t ClockStart) {
        MotionRig Rig(249, ClockStart);
        return Play(Rig, ClockStart, Use);
    };

    const auto Expected = TraceFrom(0);
    const auto Actual = TraceFrom(0u - FiveMinutes);

    EXPECT_EQ(Actual, Expected);
    // The gesture must have exercised the handle, not left it resting.
    EXPECT_GT(std::set<int>(Expected.begin(), Expected.end()).size(), 200u);
}

TEST(SliderMotionProperties, RandomUseKeepsEveryRule) {
    const std::uint32_t Seed = SeedForThisRun();
    SCOPED_TRACE("seed " + std::to_string(Seed) + " (set SLIDER_MOTION_SEED to repeat)");
    RandomUse Random(Seed);
    MotionReferee<SliderSubject> Referee(static_cast<std::uint32_t>(Random.Pick(1 << 30)) * 4);

    const auto [Event, Broken] = PlayRandomUse(Referee, Random, 100'000);
    EXPECT_FALSE(Broken) << "event " << Event << ", " << *Broken;
}

}  // namespace
