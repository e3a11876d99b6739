#include "TWinControl.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "TGraphicControl.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    for (TControl* Control : FControls) Control->FParent = nullptr;
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw std::out_of_range("control index " + std::to_string(Index) + " out of range 0.." +
                                std::to_string(ControlCount() - 1));
    return FControls[static_cast<std::size_t>(Index)];
}

TControl* TWinControl::ControlAtPos(int X, int Y) const {
    for (auto Child = FControls.rbegin(); Child != FControls.rend(); ++Child)
        if (dynamic_cast<TGraphicControl*>(*Child) && (*Child)->BoundsRect().Contains(X, Y))
            return *Child;
    return nullptr;
}

void TWinControl::InsertControl(TControl* Control) {
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control) {
    std::erase(FControls, Control);
}
