#include "TControl.h"

#include <algorithm>

#include "TWinControl.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    SetParent(nullptr);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TRect OldBounds = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    if (FParent && OldBounds != BoundsRect()) {
        FParent->InvalidateRect(OldBounds);
        FParent->InvalidateRect(BoundsRect());
    }
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent) {
        FParent->RemoveControl(this);
        FParent->InvalidateRect(BoundsRect());
    }
    FParent = AParent;
    if (FParent) {
        FParent->InsertControl(this);
        FParent->InvalidateRect(BoundsRect());
    }
}

void TControl::Invalidate() {
    if (FParent) FParent->InvalidateRect(BoundsRect());
}

void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TControl::MouseMove(TShiftState, int, int) {}
void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}
void TControl::Paint() {}
