/*
 * Keeps a parent's list of child controls and answers hit tests, font changes and alignment from
 * it. The list holds plain pointers in the order of insertion, which decides both who lies on top
 * and who is placed first along a shared edge. A change of size in SetBounds leads to
 * AlignControls, whose calls to the children's SetBounds carry the layout on down to windowed
 * children.
 */
#include "TWinControl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    for (TControl* Control : FControls) Control->ParentGone();
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw std::out_of_range("control index " + std::to_string(Index) + " out of range 0.." +
                                std::to_string(ControlCount() - 1));
    return FControls[static_cast<std::size_t>(Index)];
}

TControl* TWinControl::ControlAtPos(int X, int Y) const {
    // Walks backwards so that the child inserted last, which lies on top, wins where two overlap.
    for (auto Child = FControls.rbegin(); Child != FControls.rend(); ++Child)
        if (!dynamic_cast<TWinControl*>(*Child) && (*Child)->BoundsRect().Contains(X, Y))
            return *Child;
    return nullptr;
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Children with a font of their own are unaffected; a windowed child passes the change on in
    // turn.
    for (TControl* Child : FControls)
        if (Child->ParentFont()) Child->FontChanged();
}

void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control) {
    std::erase(FControls, Control);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int OldWidth = Width();
    const int OldHeight = Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A mere move needs no new layout, since children's coordinates are relative to this control.
    // The sizes are compared after the base call because it may cut the values asked for.
    if (Width() != OldWidth || Height() != OldHeight) AlignControls();
}

void TWinControl::AlignControls() {
    // Placing a child moves its bounds, which would align again.
    if (FAligning) return;
    FAligning = true;
    // Each placed child shrinks the room for the next. In 200 by 100, an alTop child 20 high moves
    // Top to 20 and an alBottom one 30 high moves Bottom to 70, so an alClient child gets 200 by
    // 50.
    TRect Room = AlignRect();
    for (TAlign Edge : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* Child : FControls) {
            if (Child->Align() != Edge) continue;
            const int ChildWidth = Child->Width();
            const int ChildHeight = Child->Height();
            switch (Edge) {
                case alTop:
                    Child->SetBounds(Room.Left, Room.Top, Room.Width(), ChildHeight);
                    // The child's edge, which its bounds keep inside the int range.
                    Room.Top = std::min(Child->BoundsRect().Bottom, Room.Bottom);
                    break;
                case alBottom:
                    Child->SetBounds(Room.Left, Room.Bottom - ChildHeight, Room.Width(),
                                     ChildHeight);
                    // A child taller than the room starts above it, and the clamp keeps the room's
                    // height from going negative: 80 high in 0..50 lands at -30 and leaves Bottom
                    // at 0.
                    Room.Bottom = std::max(Room.Bottom - ChildHeight, Room.Top);
                    break;
                case alLeft:
                    Child->SetBounds(Room.Left, Room.Top, ChildWidth, Room.Height());
                    Room.Left = std::min(Child->BoundsRect().Right, Room.Right);
                    break;
                case alRight:
                    Child->SetBounds(Room.Right - ChildWidth, Room.Top, ChildWidth, Room.Height());
                    Room.Right = std::max(Room.Right - ChildWidth, Room.Left);
                    break;
                default:
                    // Room stays as it is, so several alClient children share the same rectangle.
                    Child->SetBounds(Room.Left, Room.Top, Room.Width(), Room.Height());
                    break;
            }
        }
    }
    FAligning = false;
}
