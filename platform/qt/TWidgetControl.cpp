#include "TWidgetControl.h"

#include <QWidget>
#include <algorithm>

#include "ControlWidget.h"

namespace {

// Far beyond any widget's size, and far enough from the int range's ends to add sizes to.
constexpr int Reach = 1 << 26;

QRect ToQRect(const TRect& Rect) {
    const auto Within = [](int Coordinate) { return std::clamp(Coordinate, -Reach, Reach); };
    return QRect(QPoint(Within(Rect.Left), Within(Rect.Top)),
                 QPoint(Within(Rect.Right) - 1, Within(Rect.Bottom) - 1));
}

}  // namespace

TWidgetControl::TWidgetControl(TComponent* AOwner) : TWidgetControl(AOwner, nullptr) {
    FWidget = new ControlWidget(*this);
}

TWidgetControl::TWidgetControl(TComponent* AOwner, QWidget* AWidget)
    : TWinControl(AOwner), FWidget(AWidget) {}

TWidgetControl::~TWidgetControl() {
    for (int Index = 0; Index < ControlCount(); ++Index)
        if (auto* Child = dynamic_cast<TWidgetControl*>(Controls(Index)))
            Child->FWidget->setParent(nullptr);
    delete FWidget;
}

void TWidgetControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    FWidget->setGeometry(ToQRect(BoundsRect()));
}

void TWidgetControl::SetParent(TWinControl* AParent) {
    TWinControl::SetParent(AParent);
    const auto* WindowedParent = dynamic_cast<TWidgetControl*>(AParent);
    FWidget->setParent(WindowedParent ? WindowedParent->ChildWidgetParent() : nullptr);
    FWidget->setGeometry(ToQRect(BoundsRect()));
    // Taking a widget into a parent hides it; a control shows wherever its parent does.
    if (WindowedParent) FWidget->show();
}

void TWidgetControl::Invalidate() {
    FWidget->update();
}

void TWidgetControl::InvalidateRect(const TRect& Rect) {
    FWidget->update(ToQRect(Rect));
}
