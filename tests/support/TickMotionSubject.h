#pragma once

#include <fader/TickMotion.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "TShiftState.h"

// The demonstration's motion alone as a motion referee drives it, the way a control on it would: a
// press of any button presses, a move with the left button held drags, a release of any
// button releases, and a repaint is asked for whenever the handle moves.
class TickMotionSubject {
  public:
    explicit TickMotionSubject(std::uint32_t ClockStart = 0, fader::TickProfile Profile = {})
        : FMotion(Profile), FNow(ClockStart) {
        Resize(249);
    }

    const fader::TickProfile& Profile() const { return FMotion.profile(); }
    int HandleTop() const { return FMotion.handleTop(); }
    int TargetTop() const { return FMotion.targetTop(); }
    int Height() const { return FHeight; }
    std::size_t Repaints() const { return FRepaints; }
    void ForgetRepaints() { FRepaints = 0; }
    std::uint32_t Now() const { return FNow; }
    void Advance(std::uint32_t Milliseconds) { FNow += Milliseconds; }

    void Press(TMouseButton, TShiftState, int Y) {
        const int Before = FMotion.handleTop();
        FMotion.press(Y, FNow);
        if (FMotion.handleTop() != Before) ++FRepaints;
    }
    void Move(TShiftState Shift, int Y) {
        if (Shift.Contains(ssLeft)) FMotion.drag(Y);
    }
    void Release(TMouseButton, TShiftState, int) { FMotion.release(); }
    void Tick() {
        if (FMotion.tick(FNow)) ++FRepaints;
    }
    void Resize(int NewHeight) {
        FHeight = std::max(NewHeight, 0);
        FMotion.setHeight(NewHeight);
    }

  private:
    fader::TickMotion FMotion;
    std::uint32_t FNow;
    int FHeight = 0;
    std::size_t FRepaints = 0;
};
