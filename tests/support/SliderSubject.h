#pragma once

#include <fader/TickMotion.h>

#include <cstddef>
#include <cstdint>

#include "MotionRig.h"

// The demonstration's slider as a motion referee drives it: pointer events through its own
// handlers, timer events, its height, the repaints it asks for, on a clock of the test's own.
class SliderSubject {
  public:
    explicit SliderSubject(std::uint32_t ClockStart = 0) : FRig(249, ClockStart) {}

    const fader::TickProfile& Profile() const { return FProfile; }
    int HandleTop() const { return FRig.Slider->HandleTop(); }
    int TargetTop() const { return FRig.Slider->TargetTop(); }
    int Height() const { return FRig.Slider->Height(); }
    std::size_t Repaints() const { return FRig.Parent.Invalidated.size(); }
    void ForgetRepaints() { FRig.Parent.Invalidated.clear(); }
    std::uint32_t Now() const { return FRig.Clock.Now(); }
    void Advance(std::uint32_t Milliseconds) { FRig.Clock.Advance(Milliseconds); }

    void Press(TMouseButton Button, TShiftState Shift, int Y) {
        FRig.Slider->MouseDown(Button, Shift, 0, Y);
    }
    void Move(TShiftState Shift, int Y) { FRig.Slider->MouseMove(Shift, 0, Y); }
    void Release(TMouseButton Button, TShiftState Shift, int Y) {
        FRig.Slider->MouseUp(Button, Shift, 0, Y);
    }
    void Tick() { FRig.Slider->TimerTick(); }
    void Resize(int NewHeight) { FRig.Slider->SetHeight(NewHeight); }

  private:
    const fader::TickProfile FProfile{};
    MotionRig FRig;
};
