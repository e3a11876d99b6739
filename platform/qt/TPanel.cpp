/*
 * Draws a panel's bevel and works out the room its aligned children get. The bevel and the border
 * width both feed AlignRect, so their setters lay the children out again as well as asking for a
 * repaint.
 */
#include "TPanel.h"

#include <algorithm>
#include <limits>

#include <QJsonValue>

#include "BevelFrame.h"
#include "ControlWidget.h"
#include "SettingValues.h"

TPanel::TPanel(TComponent* AOwner) : TWidgetControl(AOwner, new ControlWidget(*this)) {
    SetColor(clBtnFace);
}

TSettings TPanel::Settings() {
    return With(
        TWidgetControl::Settings(),
        {
            {"BevelOuter", For<TPanel>([](TPanel& P, const QJsonValue& V, auto&) {
                 P.SetBevelOuter(NamedOf<TPanelBevel>(
                     V, {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}}));
             })},
            {"BorderWidth", For<TPanel>([](TPanel& P, const QJsonValue& V, auto&) {
                 P.SetBorderWidth(IntegerOf(V));
             })},
        });
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
    FBevelOuter = Value;
    AlignControls();
    Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
    // Room for the bevel beside it, so that the inset is an int too.
    FBorderWidth = std::clamp(Value, 0, std::numeric_limits<int>::max() - 1);
    AlignControls();
    Invalidate();
}

// A raised panel of 100 by 50 with a border of 4 has an inset of 5 and gives {5, 5, 95, 45}. If it
// is only 6 wide, the right edge would be 1 and is raised to the left edge, 5, so the width is
// zero and never negative.
TRect TPanel::AlignRect() const {
    const int Inset = FBorderWidth + (FBevelOuter == bvNone ? 0 : 1);
    // A border wider than the panel leaves no room at all.
    const int Left = std::min(Inset, Width());
    const int Top = std::min(Inset, Height());
    return {Left, Top, std::max(Width() - Inset, Left), std::max(Height() - Inset, Top)};
}

void TPanel::PaintWindow(TCanvas& Canvas) {
    if (FBevelOuter == bvNone) return;
    const bool Raised = FBevelOuter == bvRaised;
    // A lowered bevel is the raised one with its two colours swapped.
    DrawBevelFrame(Canvas, Width(), Height(), Raised ? clBtnHighlight : clBtnShadow,
                   Raised ? clBtnShadow : clBtnHighlight);
}
