#include "TWidgetControl.h"

#include <QWidget>
#include <algorithm>

#include "ControlWidget.h"
#include "QtGeometry.h"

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
    const QRect Geometry = ToQRect(BoundsRect());
    if (FWidget->geometry() != Geometry) FWidget->setGeometry(Geometry);
}

void TWidgetControl::SetParent(TWinControl* AParent) {
    TWinControl::SetParent(AParent);
    PlaceWidget(dynamic_cast<TWidgetControl*>(AParent));
}

void TWidgetControl::PlaceWidget(TWidgetControl* WindowedParent) {
    FWidget->setParent(WindowedParent ? WindowedParent->Widget() : nullptr);
    FWidget->setGeometry(ToQRect(BoundsRect()));
    // Taking a widget into a parent hides it; a control shows wherever its parent does.
    if (WindowedParent) FWidget->show();
}

void TWidgetControl::WidgetResized() {
    const QSize Size = FWidget->size();
    if (Size.width() != Width() || Size.height() != Height())
        TWinControl::SetBounds(Left(), Top(), Size.width(), Size.height());
}

void TWidgetControl::Invalidate() {
    FWidget->update();
}

void TWidgetControl::InvalidateRect(const TRect& Rect) {
    FWidget->update(ToQRect(Rect));
}
