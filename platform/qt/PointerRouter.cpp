#include "PointerRouter.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ControlWidget.h"
#include "MouseCapture.h"
#include "TWidgetControl.h"

namespace {

// The pixel holding a coordinate, clamped into the int range.
int ToPixel(double Coordinate) {
    if (std::isnan(Coordinate)) return 0;
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::floor(Coordinate), Lowest, Highest));
}

std::optional<TMouseButton> ButtonOf(Qt::MouseButton Button) {
    switch (Button) {
        case Qt::LeftButton:
            return mbLeft;
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            return std::nullopt;
    }
}

TShiftState ShiftOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
    TShiftState Shift;
    if (Buttons & Qt::LeftButton) Shift.Include(ssLeft);
    if (Buttons & Qt::RightButton) Shift.Include(ssRight);
    if (Buttons & Qt::MiddleButton) Shift.Include(ssMiddle);
    if (Modifiers & Qt::ShiftModifier) Shift.Include(ssShift);
    if (Modifiers & Qt::ControlModifier) Shift.Include(ssCtrl);
    if (Modifiers & Qt::AltModifier) Shift.Include(ssAlt);
    return Shift;
}

TControl* ControlUnderPointer(const QWidget& Source, const QPointF& Global) {
    // Rounded by us: far outside the int range, Qt's own rounding would overflow.
    const QPoint Pixel(ToPixel(Global.x()), ToPixel(Global.y()));
    const auto* Under = dynamic_cast<ControlWidget*>(QApplication::widgetAt(Pixel));
    if (!Under || Under->window() != Source.window()) return nullptr;
    const QPointF Local = Under->mapFromGlobal(Global);
    return Under->Owner().ControlAtPos(ToPixel(Local.x()), ToPixel(Local.y()));
}

void Deliver(TControl& Target, TMouseEvent::TKind Kind, TMouseButton Button, TShiftState Shift,
             const QPointF& Global) {
    const auto* Parent = dynamic_cast<TWidgetControl*>(Target.Parent());
    if (!Parent) return;
    const QPointF Local =
        Parent->Widget()->mapFromGlobal(Global) - QPointF(Target.Left(), Target.Top());
    Target.Perform({Kind, Button, Shift, ToPixel(Local.x()), ToPixel(Local.y())});
}

}  // namespace

void RoutePointer(const QWidget& Source, TMouseEvent::TKind Kind, const QMouseEvent& Event,
                  ClickCount Clicks) {
    using TKind = TMouseEvent::TKind;
    const std::optional<TMouseButton> Button =
        Kind == TKind::Move ? std::optional(mbLeft) : ButtonOf(Event.button());
    if (!Button) return;  // buttons other than these three mean nothing to a control
    TShiftState Shift = ShiftOf(Event.buttons(), Event.modifiers());
    if (Clicks == ClickCount::Double) Shift.Include(ssDouble);
    // From the position in Source, which Qt gives exactly; its global position is rounded.
    const QPointF Global = Source.mapToGlobal(Event.position());

    TControl* Target = GetCaptureControl();
    if (!Target) Target = ControlUnderPointer(Source, Global);
    if (!Target) return;
    if (Kind == TKind::Down && *Button == mbLeft) SetCaptureControl(Target);
    if (Kind == TKind::Up && *Button == mbLeft && GetCaptureControl() == Target)
        SetCaptureControl(nullptr);
    Deliver(*Target, Kind, *Button, Shift, Global);
}

void CancelCapture(const QWidget& Window) {
    TControl* Captured = GetCaptureControl();
    if (!Captured) return;
    const auto* Parent = dynamic_cast<TWidgetControl*>(Captured->Parent());
    if (!Parent || Parent->Widget()->window() != Window.window()) return;
    SetCaptureControl(nullptr);
    TShiftState Shift =
        ShiftOf(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    Deliver(*Captured, TMouseEvent::TKind::Up, mbLeft, Shift.Exclude(ssLeft), QCursor::pos());
}

void RouteTouch(const QWidget& Source, const QTouchEvent& Event) {
    using TKind = TMouseEvent::TKind;
    if (Event.type() == QEvent::TouchCancel) {
        for (const int Id : TouchCaptureIds()) {
            TControl* Held = GetTouchCapture(Id);
            SetTouchCapture(Id, nullptr);
            Deliver(*Held, TKind::Up, mbLeft, {}, QCursor::pos());
        }
        return;
    }
    for (const QEventPoint& Point : Event.points()) {
        // A touch point's global position is exact, and set however the event came.
        const QPointF Global = Point.globalPosition();
        TControl* Held = GetTouchCapture(Point.id());
        switch (Point.state()) {
            case QEventPoint::Pressed:
                // A new finger, or one whose lifting was lost: a fresh press either way.
                Held = ControlUnderPointer(Source, Global);
                SetTouchCapture(Point.id(), Held);
                if (Held) Deliver(*Held, TKind::Down, mbLeft, {ssLeft}, Global);
                break;
            case QEventPoint::Updated:
                if (Held) Deliver(*Held, TKind::Move, mbLeft, {ssLeft}, Global);
                break;
            case QEventPoint::Released:
                SetTouchCapture(Point.id(), nullptr);
                if (Held) Deliver(*Held, TKind::Up, mbLeft, {}, Global);
                break;
            default:
                break;
        }
    }
}
