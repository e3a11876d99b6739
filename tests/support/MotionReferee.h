#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "MotionRig.h"

// Drives one slider on a parent that records repaints, with a clock of its own, and checks
// after every event that the slider kept the motion rules: what a press, a drag, a release and
// a timer event may do to the handle, the target and the repaints. Each operation returns what
// was broken, or nothing.
class MotionReferee {
  public:
    using TVerdict = std::optional<std::string>;

    explicit MotionReferee(std::uint32_t ClockStart = 0) : FRig(249, ClockStart) {}

    const SliderProbe& Slider() const { return *FSlider; }

    TVerdict Press(TMouseButton Button, TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSlider->MouseDown(Button, Shift, 0, Y);
        FLastPress = FClock.Now();
        const int Target = ClampedTarget(Y);
        const int Step = Target == Before.Handle ? 0 : Target > Before.Handle ? 1 : -1;
        return Expect(Before, Before.Handle + Step, Target, Step != 0,
                      "press at " + std::to_string(Y));
    }

    TVerdict Move(TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSlider->MouseMove(Shift, 0, Y);
        const int Target = Shift.Contains(ssLeft) ? ClampedTarget(Y) : Before.Target;
        return Expect(Before, Before.Handle, Target, false, "move to " + std::to_string(Y));
    }

    TVerdict Release(TMouseButton Button, TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSlider->MouseUp(Button, Shift, 0, Y);
        return Expect(Before, Before.Handle, Before.Handle, false, "release");
    }

    TVerdict Tick(std::uint32_t ClockStep) {
        FClock.Advance(ClockStep);
        const TBefore Before = Now();
        FSlider->TimerTick();
        const std::uint32_t Elapsed = FClock.Now() - FLastPress;
        const std::int64_t Limit = Before.Handle < Before.Target ? 15 : Elapsed > 700 ? 2 : 1;
        const std::int64_t Remaining = std::int64_t{Before.Target} - Before.Handle;
        const int Handle =
            Before.Handle == Before.Target || Elapsed < 120
                ? Before.Handle
                : static_cast<int>(Before.Handle + std::clamp(Remaining, -Limit, Limit));
        return Expect(Before, Handle, Before.Target, Handle != Before.Handle,
                      "tick " + std::to_string(Elapsed) + " ms after the press");
    }

    TVerdict Resize(int Height) {
        const TBefore Before = Now();
        FSlider->SetHeight(Height);
        FParent.Invalidated.clear();
        return Expect({Before.Handle, Before.Target, 0}, Before.Handle, Before.Target, false,
                      "height " + std::to_string(Height));
    }

  private:
    struct TBefore {
        int Handle;
        int Target;
        std::size_t Repaints;
    };

    TBefore Now() const {
        return {FSlider->HandleTop(), FSlider->TargetTop(), FParent.Invalidated.size()};
    }

    // Where the rules clamp a pointer's y to: the pointer's row is the handle's middle row, no
    // higher than the top, no lower than the height allows.
    int ClampedTarget(int Y) const {
        const std::int64_t Top = std::max<std::int64_t>(std::int64_t{Y} - 7, 0);
        return static_cast<int>(std::min<std::int64_t>(Top, std::int64_t{FSlider->Height()} - 15));
    }

    TVerdict Expect(const TBefore& Before, int Handle, int Target, bool Repainted,
                    const std::string& Event) const {
        const auto Describe = [&] {
            return Event + ": from handle " + std::to_string(Before.Handle) + " target " +
                   std::to_string(Before.Target) + " to handle " +
                   std::to_string(FSlider->HandleTop()) + " target " +
                   std::to_string(FSlider->TargetTop()) + ", expected handle " +
                   std::to_string(Handle) + " target " + std::to_string(Target);
        };
        if (FSlider->HandleTop() != Handle || FSlider->TargetTop() != Target) return Describe();
        if (FParent.Invalidated.size() != Before.Repaints + (Repainted ? 1 : 0))
            return Event + ": the repaints requested are wrong";
        return std::nullopt;
    }

    MotionRig FRig;
    SliderProbe* const FSlider = FRig.Slider;
    RecordingParent& FParent = FRig.Parent;
    ManualClock& FClock = FRig.Clock;
    std::uint32_t FLastPress = 0;
};
