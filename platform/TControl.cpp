/*
 * Keeps a control's bounds, alignment, colour and font, and tells the parent what to redraw or
 * realign when they change. Inherited colour and font are looked up through the parent on each
 * read, so no copy can go stale. FPlacement is the handle a TControlRef is built from; it is
 * replaced when the parent changes and dropped on destruction.
 */
#include "TControl.h"

#include <algorithm>
#include <limits>

#include "TControlRef.h"
#include "TWinControl.h"

TControlRef::TControlRef(const TControl& Control) : FControl(Control.FPlacement) {}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    Unplace();
}

TControl::~TControl() {
    FPlacement.reset();
    // Not SetParent: it is virtual, and the derived parts are gone by now.
    if (FParent) {
        FParent->RemoveControl(this);
        FParent->InvalidateRect(BoundsRect());
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const TRect OldBounds = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    // Kept so that the right and bottom edges stay inside the int range.
    FWidth = std::clamp(AWidth, 0, std::numeric_limits<int>::max() - std::max(ALeft, 0));
    // With ATop = 100, a height of INT_MAX becomes INT_MAX - 100; a negative height becomes 0.
    FHeight = std::clamp(AHeight, 0, std::numeric_limits<int>::max() - std::max(ATop, 0));
    if (FParent && OldBounds != BoundsRect()) {
        // The old place must show what lay beneath, and the new one the control.
        FParent->InvalidateRect(OldBounds);
        FParent->InvalidateRect(BoundsRect());
        // An aligned control that changes its own size moves the others.
        if (FAlign != alNone) FParent->AlignControls();
    }
}

// Makes a new handle with its own count and gives up the old one; a weak reference to the old
// handle expires once nothing else holds it.
void TControl::Unplace() {
    // Owns nothing: the control's owner destroys it.
    FPlacement = std::shared_ptr<TControl>(this, [](TControl*) {});
}

// Clears the link without calling back into the parent, unlike SetParent(nullptr).
void TControl::ParentGone() {
    FParent = nullptr;
    Unplace();
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    if (FParent) FParent->AlignControls();
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    Unplace();
    if (FParent) {
        FParent->RemoveControl(this);
        FParent->InvalidateRect(BoundsRect());
    }
    // Set before the calls below, so that Font() already looks to the new parent when
    // FontChanged() runs.
    FParent = AParent;
    if (FParent) {
        FParent->InsertControl(this);
        FParent->InvalidateRect(BoundsRect());
        if (FAlign != alNone) FParent->AlignControls();
        if (FParentFont) FontChanged();
    }
}

TColor TControl::Color() const {
    // Asks upwards until a control has its own colour or has no parent.
    return FParentColor && FParent ? FParent->Color() : FColor;
}

void TControl::SetColor(TColor Value) {
    FColor = Value;
    FParentColor = false;
    Invalidate();
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    Invalidate();
}

// The reference may be to an ancestor's font, so do not hold it across a change of parent.
const TFont& TControl::Font() const {
    return FParentFont && FParent ? FParent->Font() : FFont;
}

void TControl::SetFont(const TFont& Value) {
    FFont = Value;
    FParentFont = false;
    FontChanged();
}

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    FontChanged();
}

void TControl::Invalidate() {
    if (FParent) FParent->InvalidateRect(BoundsRect());
}

void TControl::Perform(const TMouseEvent& Event) {
    switch (Event.Kind) {
        case TMouseEvent::TKind::Down:
            MouseDown(Event.Button, Event.Shift, Event.X, Event.Y);
            break;
        case TMouseEvent::TKind::Move:
            MouseMove(Event.Shift, Event.X, Event.Y);
            break;
        case TMouseEvent::TKind::Up:
            MouseUp(Event.Button, Event.Shift, Event.X, Event.Y);
            break;
    }
}

void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TControl::MouseMove(TShiftState, int, int) {}
void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}
void TControl::Paint() {}
