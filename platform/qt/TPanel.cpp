#include "TPanel.h"

#include <algorithm>
#include <cstdint>

#include <QJsonValue>

#include "BevelFrame.h"
#include "SettingValues.h"

TPanel::TPanel(TComponent* AOwner) : TWidgetControl(AOwner) { SetColor(clBtnFace); }

TSettings TPanel::Settings() {
    return With(TWidgetControl::Settings(),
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
    FBorderWidth = std::max(Value, 0);
    AlignControls();
    Invalidate();
}

TRect TPanel::AlignRect() const {
    const std::int64_t Inset = std::int64_t{FBorderWidth} + (FBevelOuter == bvNone ? 0 : 1);
    // A border wider than the panel leaves no room at all.
    const auto Near = [Inset](int Size) { return static_cast<int>(std::min<std::int64_t>(Inset, Size)); };
    const auto Far = [Inset](int Size, int NearEdge) {
        return static_cast<int>(std::max<std::int64_t>(Size - Inset, NearEdge));
    };
    const int Left = Near(Width());
    const int Top = Near(Height());
    return {Left, Top, Far(Width(), Left), Far(Height(), Top)};
}

void TPanel::PaintWindow(TCanvas& Canvas) {
    if (FBevelOuter == bvNone) return;
    const bool Raised = FBevelOuter == bvRaised;
    DrawBevelFrame(Canvas, Width(), Height(), Raised ? clBtnHighlight : clBtnShadow,
                   Raised ? clBtnShadow : clBtnHighlight);
}
