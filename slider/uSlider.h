#pragma once

#include <cstdint>

#include "TPaintBox.h"
#include "TRect.h"

// Where a slider's motion stands: at rest on its target, held off after the press, or
// travelling down, slowly up, or fast up.
enum class TMotionPhase { Resting, HeldOff, Down, UpSlow, UpFast };

// A vertical volume slider for a touch screen. A press anywhere on it sends the handle toward
// the pressed point at a limited rate: slowly upward (louder), fast downward (quieter), after
// a short hold-off; releasing stops it. The motion timer calls TimerTick.
class TSlider : public TPaintBox {
  public:
    using TPaintBox::TPaintBox;

    // One rate-limited step toward the target. Inline where the slider rests, as it mostly
    // does: the motion timer asks every slider every 15 ms.
    void TimerTick() {
        if (FTargetTop != FHandleTop) StepAtLimitedRate();
    }

    int HandleTop() const { return FHandleTop; }
    int TargetTop() const { return FTargetTop; }
    // The phase now, by the tick counter.
    TMotionPhase Phase() const;

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

  private:
    void TrackTo(int Y);
    void StepTowardTarget();
    void StepAtLimitedRate();
    TMotionPhase PhaseAt(std::uint32_t Now) const;

    TRect FrameRect() const;
    TRect TrackRect() const;
    TRect HandleRect() const;

    int FHandleTop = 0;
    int FTargetTop = 0;
    std::uint32_t FPressTick = 0;
};
