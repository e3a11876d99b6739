#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "Gesture.h"
#include "MotionReferee.h"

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

std::uint32_t SeedForThisRun() {
    if (const char* Given = std::getenv("SLIDER_MOTION_SEED")) return std::stoul(Given);
    return std::random_device{}();
}

class RandomUse {
  public:
    explicit RandomUse(std::uint32_t Seed) : FRandom(Seed) {}

    int AnyY(int Height) {
        switch (Pick(4)) {
            case 0:
                return std::numeric_limits<int>::min();
            case 1:
                return std::numeric_limits<int>::max();
            case 2:
                return static_cast<int>(FRandom());
            default:
                return static_cast<int>(Between(-20, std::int64_t{Height} + 20));
        }
    }
    int AnyHeight() {
        const int Notable[] = {0, 1, 14, 15, 16, 249, 1000, std::numeric_limits<int>::max()};
        return Pick(3) == 0 ? Notable[Pick(8)] : Pick(600);
    }
    std::uint32_t AnyClockStep() {
        switch (Pick(20)) {
            case 0:
                return static_cast<std::uint32_t>(FRandom());  // anything, across the wrap too
            case 1:
                return static_cast<std::uint32_t>(Pick(1500));
            case 2:
                return 0;
            default:
                return static_cast<std::uint32_t>(Pick(31));
        }
    }
    TMouseButton AnyButton() { return static_cast<TMouseButton>(Pick(3)); }
    TShiftState AnyShift() {
        TShiftState Shift;
        for (TShiftStateElement Element : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle})
            if (Pick(2)) Shift.Include(Element);
        return Shift;
    }
    int Pick(int Count) { return static_cast<int>(Between(0, Count - 1)); }
    std::int64_t Between(std::int64_t Low, std::int64_t High) {
        return std::uniform_int_distribution<std::int64_t>(Low, High)(FRandom);
    }

  private:
    std::mt19937 FRandom;
};

TEST(SliderMotionProperties, RandomUseKeepsEveryRule) {
    const std::uint32_t Seed = SeedForThisRun();
    SCOPED_TRACE("seed " + std::to_string(Seed) + " (set SLIDER_MOTION_SEED to repeat)");
    RandomUse Random(Seed);
    MotionReferee Referee(static_cast<std::uint32_t>(Random.Pick(1 << 30)) * 4);

    for (int Event = 0; Event < 100'000; ++Event) {
        const int Y = Random.AnyY(Referee.Slider().Height());
        MotionReferee::TVerdict Broken;
        switch (Random.Pick(6)) {
            case 0:
                Broken = Referee.Press(Random.AnyButton(), Random.AnyShift(), Y);
                break;
            case 1:
                Broken = Referee.Move(Random.AnyShift(), Y);
                break;
            case 2:
                Broken = Referee.Release(Random.AnyButton(), Random.AnyShift(), Y);
                break;
            case 3:
                Broken = Referee.Resize(Random.AnyHeight());
                break;
            default:
                Broken = Referee.Tick(Random.AnyClockStep());
                break;
        }
        ASSERT_FALSE(Broken) << "event " << Event << ", " << *Broken;
    }
}

}  // namespace
