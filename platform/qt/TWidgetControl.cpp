#include "TWidgetControl.h"

#include <QWidget>
#include <algorithm>

#include "ChildOfClass.h"
#include "QtGeometry.h"
#include "SettingValues.h"

namespace {

// Ties a widget to its control, for those who meet the widget first.
class ControlLink final : public QObject {
  public:
    ControlLink(QWidget& Widget, TWidgetControl& Control) : QObject(&Widget), FControl(Control) {}
    TWidgetControl& Control() const { return FControl; }

  private:
    TWidgetControl& FControl;
};

}  // namespace

TWidgetControl::TWidgetControl(TComponent* AOwner, QWidget* AWidget)
    : TWinControl(AOwner), FWidget(AWidget) {
    new ControlLink(*FWidget, *this);
}

TSettings TWidgetControl::Settings() {
    TSettings Settings = ControlSettings();
    // Qt orders the focus by creation, which is the description's order too; the value is
    // checked and kept out of the way.
    Settings["TabOrder"] = [](TComponent&, const QJsonValue& V, TReadingContext&) { IntegerOf(V); };
    return Settings;
}

TWidgetControl* TWidgetControl::Owning(const QWidget& Widget) {
    for (const QWidget* Holder = &Widget; Holder; Holder = Holder->parentWidget()) {
        if (const auto* Link = ChildOfClass<ControlLink>(*Holder)) return &Link->Control();
        if (Holder->isWindow()) break;
    }
    return nullptr;
}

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
