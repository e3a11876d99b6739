#pragma once

#include <cstdint>

#include "TPaintBox.h"

// A vertical volume slider for a touch screen. A press anywhere on it sends the handle toward
// the pressed point at a limited rate: slowly upward (louder), fast downward (quieter), after
// a short hold-off; releasing stops it. The motion timer calls TimerTick.
class TSlider : public TPaintBox {
  public:
    using TPaintBox::TPaintBox;

    // One rate-limited step toward the target.
    void TimerTick();

    int HandleTop() const { return FHandleTop; }
    int TargetTop() const { return FTargetTop; }

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

  private:
    void TrackTo(int Y);
    void StepTowardTarget();

    int FHandleTop = 0;
    int FTargetTop = 0;
    std::uint32_t FPressTick = 0;
};
