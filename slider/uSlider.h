#pragma once

#include <fader/TickMotion.h>

#include "TPaintBox.h"
#include "TRect.h"

// A vertical volume slider for a touch screen. A press anywhere on it sends the handle toward
// the pressed point at a limited rate: slowly upward (louder), fast downward (quieter), after
// a short hold-off; releasing stops it. The motion timer calls TimerTick.
class TSlider : public TPaintBox {
  public:
    using TPaintBox::TPaintBox;

    // One rate-limited step toward the target. Inline where the slider rests, as it mostly
    // does: the motion timer asks every slider every 15 ms.
    void TimerTick() {
        if (FMotion.targetTop() != FMotion.handleTop()) StepAtLimitedRate();
    }

    int HandleTop() const { return FMotion.handleTop(); }
    int TargetTop() const { return FMotion.targetTop(); }

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

  private:
    void StepAtLimitedRate();

    TRect FrameRect() const;
    TRect TrackRect() const;
    TRect HandleRect() const;

    // The handle, its target and the last press's tick: all the slider's state.
    fader::TickMotion FMotion;
};
