#include "uSlider.h"

#include <algorithm>

#include "TickCount.h"

namespace {

constexpr int HandleHeight = 15;
// The pointer's row becomes the handle's middle row.
constexpr int PointerToHandleTop = 7;
constexpr std::uint32_t HoldOffMs = 120;
constexpr std::uint32_t SlowUpPhaseMs = 700;
constexpr int SlowUpStep = 1;
constexpr int FastUpStep = 2;
constexpr int DownStep = 15;

}  // namespace

void TSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPaintBox::MouseDown(Button, Shift, X, Y);
    FPressTick = GetTickCount();
    TrackTo(Y);
    StepTowardTarget();
}

void TSlider::MouseMove(TShiftState Shift, int X, int Y) {
    TPaintBox::MouseMove(Shift, X, Y);
    if (Shift.Contains(ssLeft)) TrackTo(Y);
}

void TSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPaintBox::MouseUp(Button, Shift, X, Y);
    FTargetTop = FHandleTop;
}

TRect TSlider::FrameRect() const {
    return {0, 0, Width(), Height()};
}

TRect TSlider::TrackRect() const {
    return {30, 5, 34, Height() - 5};
}

TRect TSlider::HandleRect() const {
    return {20, FHandleTop, Width() - 5, FHandleTop + HandleHeight};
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
    Canvas.Rectangle(HandleRect());
}

void TSlider::TrackTo(int Y) {
    // In 64 bits, so that no pointer y overflows; the lowest top wins over 0 on a control
    // shorter than the handle. Heights are never negative, so the result fits an int.
    const std::int64_t LowestTop = std::int64_t{Height()} - HandleHeight;
    const std::int64_t Top = std::max<std::int64_t>(std::int64_t{Y} - PointerToHandleTop, 0);
    FTargetTop = static_cast<int>(std::min(Top, LowestTop));
}

void TSlider::StepTowardTarget() {
    if (FHandleTop == FTargetTop) return;
    FHandleTop += FHandleTop < FTargetTop ? 1 : -1;
    Invalidate();
}

TMotionPhase TSlider::Phase() const {
    return FHandleTop == FTargetTop ? TMotionPhase::Resting : PhaseAt(GetTickCount());
}

TMotionPhase TSlider::PhaseAt(std::uint32_t Now) const {
    if (FHandleTop == FTargetTop) return TMotionPhase::Resting;
    // Elapsed time in wrapping arithmetic, so the phases stay right across the counter's wrap.
    const std::uint32_t Elapsed = Now - FPressTick;
    if (Elapsed < HoldOffMs) return TMotionPhase::HeldOff;
    if (FHandleTop < FTargetTop) return TMotionPhase::Down;
    return Elapsed > SlowUpPhaseMs ? TMotionPhase::UpFast : TMotionPhase::UpSlow;
}

void TSlider::StepAtLimitedRate() {
    int Limit = SlowUpStep;
    switch (PhaseAt(GetTickCount())) {
        case TMotionPhase::Resting:
        case TMotionPhase::HeldOff:
            return;
        case TMotionPhase::Down:
            Limit = DownStep;
            break;
        case TMotionPhase::UpFast:
            Limit = FastUpStep;
            break;
        case TMotionPhase::UpSlow:
            break;
    }
    const int Distance = FTargetTop - FHandleTop;
    FHandleTop += std::clamp(Distance, -Limit, Limit);
    Invalidate();
}
