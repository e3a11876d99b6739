/*
 * The three pointer handlers append their arguments to one public list, so a test can check kind,
 * position and order together.
 */
#pragma once

#include <vector>

#include "TGraphicControl.h"

// A lightweight control that records every pointer event it is handed.
class RecordingControl final : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    std::vector<TMouseEvent> Received;

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        Received.push_back({TMouseEvent::TKind::Down, Button, Shift, X, Y});
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        // A move brings no button; mbLeft only fills the field, and the buttons held are in Shift.
        Received.push_back({TMouseEvent::TKind::Move, mbLeft, Shift, X, Y});
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        Received.push_back({TMouseEvent::TKind::Up, Button, Shift, X, Y});
    }
};
