#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <utility>

#include <fader/TickMotion.h>

#include "TShiftState.h"

// Drives a subject that moves by the motion rules, the demonstration's slider (SliderSubject.h)
// or its motion alone (TickMotionSubject.h), with a clock of its own, and checks after every event
// that it kept the rules of its profile: what a press, a drag, a release and a timer event may
// do to the handle, the target and the repaints. Each operation returns what was broken, or
// nothing.
// What a referee found broken by an event, or nothing.
using TVerdict = std::optional<std::string>;

template <class TSubject>
class MotionReferee {
  public:
    template <class... TArguments>
    explicit MotionReferee(TArguments&&... Arguments)
        : FSubject(std::forward<TArguments>(Arguments)...) {}

    const TSubject& Subject() const { return FSubject; }

    TVerdict Press(TMouseButton Button, TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSubject.Press(Button, Shift, Y);
        FLastPress = FSubject.Now();
        const int Target = ClampedTarget(Y);
        const int Step = Target == Before.Handle ? 0 : Target > Before.Handle ? 1 : -1;
        return Expect(Before, Before.Handle + Step, Target, Step != 0,
                      "press at " + std::to_string(Y));
    }

    TVerdict Move(TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSubject.Move(Shift, Y);
        const int Target = Shift.Contains(ssLeft) ? ClampedTarget(Y) : Before.Target;
        return Expect(Before, Before.Handle, Target, false, "move to " + std::to_string(Y));
    }

    TVerdict Release(TMouseButton Button, TShiftState Shift, int Y) {
        const TBefore Before = Now();
        FSubject.Release(Button, Shift, Y);
        return Expect(Before, Before.Handle, Before.Handle, false, "release");
    }

    TVerdict Tick(std::uint32_t ClockStep) {
        FSubject.Advance(ClockStep);
        const TBefore Before = Now();
        FSubject.Tick();
        const fader::TickProfile& Rules = FSubject.Profile();
        const std::uint32_t Elapsed = FSubject.Now() - FLastPress;
        const std::int64_t Limit = Before.Handle < Before.Target ? Rules.downStep
                                   : Elapsed > Rules.slowPhaseMs ? Rules.fastUpStep
                                                                 : Rules.slowUpStep;
        const std::int64_t Remaining = std::int64_t{Before.Target} - Before.Handle;
        const int Handle =
            Before.Handle == Before.Target || Elapsed < Rules.holdOffMs
                ? Before.Handle
                : static_cast<int>(Before.Handle + std::clamp(Remaining, -Limit, Limit));
        return Expect(Before, Handle, Before.Target, Handle != Before.Handle,
                      "tick " + std::to_string(Elapsed) + " ms after the press");
    }

    TVerdict Resize(int Height) {
        const TBefore Before = Now();
        FSubject.Resize(Height);
        FSubject.ForgetRepaints();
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
        return {FSubject.HandleTop(), FSubject.TargetTop(), FSubject.Repaints()};
    }

    // Where the rules clamp a pointer's y to: the pointer's row is the handle's middle row, no
    // higher than the top, no lower than the height allows.
    int ClampedTarget(int Y) const {
        const std::int64_t Top = std::max<std::int64_t>(std::int64_t{Y} - 7, 0);
        return static_cast<int>(std::min<std::int64_t>(Top, std::int64_t{FSubject.Height()} - 15));
    }

    TVerdict Expect(const TBefore& Before, int Handle, int Target, bool Repainted,
                    const std::string& Event) const {
        const auto Describe = [&] {
            return Event + ": from handle " + std::to_string(Before.Handle) + " target " +
                   std::to_string(Before.Target) + " to handle " +
                   std::to_string(FSubject.HandleTop()) + " target " +
                   std::to_string(FSubject.TargetTop()) + ", expected handle " +
                   std::to_string(Handle) + " target " + std::to_string(Target);
        };
        if (FSubject.HandleTop() != Handle || FSubject.TargetTop() != Target) return Describe();
        if (FSubject.Repaints() != Before.Repaints + (Repainted ? 1 : 0))
            return Event + ": the repaints requested are wrong";
        return std::nullopt;
    }

    TSubject FSubject;
    std::uint32_t FLastPress = 0;
};
