/*
 * Hands mouse input to FMotion, which holds the handle's position and target, and draws the handle
 * where FMotion says it is. Movement over time comes from the timer's steps, not from the mouse
 * events.
 */
#include "uSlider.h"

#include "TickCount.h"

void TSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPaintBox::MouseDown(Button, Shift, X, Y);
    // Read before setHeight, so that a handle moved by a new height is repainted too, not just one
    // moved by the press.
    const int Before = FMotion.handleTop();
    FMotion.setHeight(Height());
    FMotion.press(Y, GetTickCount());
    if (FMotion.handleTop() != Before) Invalidate();
}

void TSlider::MouseMove(TShiftState Shift, int X, int Y) {
    TPaintBox::MouseMove(Shift, X, Y);
    // Without the left button held, the mouse is only passing over.
    if (!Shift.Contains(ssLeft)) return;
    FMotion.setHeight(Height());
    FMotion.drag(Y);
}

void TSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPaintBox::MouseUp(Button, Shift, X, Y);
    FMotion.release();
}

TRect TSlider::FrameRect() const {
    return {0, 0, Width(), Height()};
}

TRect TSlider::TrackRect() const {
    return {30, 5, 34, Height() - 5};
}

TRect TSlider::HandleRect() const {
    return {20, FMotion.handleTop(), Width() - 5,
            FMotion.handleTop() + fader::TickMotion::handleHeight};
}

void TSlider::Paint() {
    TPaintBox::Paint();
    TCanvas& Canvas = *this->Canvas();
    Canvas.Pen.Color = clGray;
    Canvas.Rectangle(FrameRect());
    Canvas.Rectangle(TrackRect());
    Canvas.TextOut(2, 1, "0");
    Canvas.TextOut(2, Height() - Canvas.TextHeight("-72") - 1, "-72");
    Canvas.Pen.Color = clRed;
    Canvas.Brush.Color = clYellow;
    // Drawn last, so that the handle covers the track.
    Canvas.Rectangle(HandleRect());
}

void TSlider::StepAtLimitedRate() {
    if (FMotion.tick(GetTickCount())) Invalidate();
}
