#include "PointerRouter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <optional>

#include "ChildOfClass.h"
#include "QtGeometry.h"
#include "TWidgetControl.h"

namespace {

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

// The widget that a control's coordinates are relative to, and where the control's corner
// lies in it; none for a lightweight control without a windowed parent.
struct TSurface {
    const QWidget* Widget;
    QPointF Corner;
};

std::optional<TSurface> SurfaceOf(const TControl& Control) {
    if (const auto* Windowed = dynamic_cast<const TWidgetControl*>(&Control))
        return TSurface{Windowed->Widget(), QPointF(0, 0)};
    if (const auto* Parent = dynamic_cast<const TWidgetControl*>(Control.Parent()))
        return TSurface{Parent->Widget(), QPointF(Control.Left(), Control.Top())};
    return std::nullopt;
}

// Positions are in the window's own coordinates: a Wayland window does not know where on the
// screen it is, so nothing here asks for a global position.
void Deliver(const QWidget& Window, TControl& Target, TMouseEvent::TKind Kind, TMouseButton Button,
             TShiftState Shift, const QPointF& InWindow) {
    const std::optional<TSurface> Surface = SurfaceOf(Target);
    if (!Surface || Surface->Widget->window() != &Window) return;
    const QPointF Local = Surface->Widget->mapFrom(&Window, InWindow) - Surface->Corner;
    Target.Perform({Kind, Button, Shift, ToPixel(Local.x()), ToPixel(Local.y())});
}

// The lightweight control under the pointer, or else the windowed one, or none.
TControl* ControlUnderPointer(const QWidget& Window, const QPointF& InWindow) {
    // Rounded by us: far outside the int range, Qt's own rounding would overflow.
    const QPoint Pixel(ToPixel(InWindow.x()), ToPixel(InWindow.y()));
    if (!Window.rect().contains(Pixel)) return nullptr;
    QWidget* Child = Window.childAt(Pixel);
    const QWidget& Under = Child ? *Child : Window;
    TWidgetControl* Windowed = TWidgetControl::Owning(Under);
    if (!Windowed) return nullptr;
    const QPointF Local = Windowed->Widget()->mapFrom(&Window, InWindow);
    TControl* Light = Windowed->ControlAtPos(ToPixel(Local.x()), ToPixel(Local.y()));
    return Light ? Light : Windowed;
}

}  // namespace

PointerRouter& PointerRouter::Of(const QWidget& Widget) {
    QWidget& Window = *Widget.window();
    auto* Router = ChildOfClass<PointerRouter>(Window);
    return Router ? *Router : *new PointerRouter(Window);
}

PointerRouter::PointerRouter(QWidget& Window) : QObject(&Window), FWindow(Window) {
    Window.installEventFilter(this);
}

bool PointerRouter::eventFilter(QObject*, QEvent* Event) {
    switch (Event->type()) {
        case QEvent::WindowDeactivate:
            CancelCapture();
            break;
        // A window that becomes part of another has that one's router.
        case QEvent::ParentChange:
            if (!FWindow.isWindow()) deleteLater();
            break;
        default:
            break;
    }
    return false;
}

void PointerRouter::Route(const QWidget& Source, TMouseEvent::TKind Kind, const QMouseEvent& Event,
                          ClickCount Clicks) {
    using TKind = TMouseEvent::TKind;
    const std::optional<TMouseButton> Button =
        Kind == TKind::Move ? std::optional(mbLeft) : ButtonOf(Event.button());
    if (!Button) return;  // buttons other than these three mean nothing to a control
    TShiftState Shift = ShiftOf(Event.buttons(), Event.modifiers());
    if (Clicks == ClickCount::Double) Shift.Include(ssDouble);
    // From the position in Source, which Qt gives exactly.
    const QPointF InWindow = Source.mapTo(&FWindow, Event.position());
    FMouseAt = InWindow;

    TControl* Target = FMouse.Get();
    if (!Target) Target = ControlUnderPointer(FWindow, InWindow);
    if (!Target) return;
    if (Kind == TKind::Down && *Button == mbLeft) FMouse = TControlRef(*Target);
    if (Kind == TKind::Up && *Button == mbLeft) FMouse = {};
    Deliver(FWindow, *Target, Kind, *Button, Shift, InWindow);
}

std::vector<int> PointerRouter::HoldingFingers() const {
    std::vector<int> Ids;
    for (const auto& [Id, Finger] : FFingers)
        if (Finger.Control.Get()) Ids.push_back(Id);
    return Ids;
}

void PointerRouter::CancelCapture() {
    TControl* Captured = FMouse.Get();
    if (!Captured) return;
    FMouse = {};
    TShiftState Shift =
        ShiftOf(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    // Where the mouse was last seen: the window system may not say where it is now.
    Deliver(FWindow, *Captured, TMouseEvent::TKind::Up, mbLeft, Shift.Exclude(ssLeft), FMouseAt);
}

void PointerRouter::RouteTouch(const QTouchEvent& Event) {
    using TKind = TMouseEvent::TKind;
    if (Event.type() == QEvent::TouchCancel) {
        // Each finger lets go where it was last.
        const auto Held = std::move(FFingers);
        FFingers.clear();
        for (const auto& [Id, Finger] : Held)
            if (TControl* Control = Finger.Control.Get())
                Deliver(FWindow, *Control, TKind::Up, mbLeft, {}, Finger.At);
        return;
    }
    for (const QEventPoint& Point : Event.points()) {
        // A touch point's global position is set however the event came; mapped by the window
        // itself, it is right even where the window does not know where on the screen it is.
        const QPointF InWindow = FWindow.mapFromGlobal(Point.globalPosition());
        const auto Found = FFingers.find(Point.id());
        TControl* Held = Found == FFingers.end() ? nullptr : Found->second.Control.Get();
        if (Found != FFingers.end()) Found->second.At = InWindow;
        switch (Point.state()) {
            case QEventPoint::Pressed:
                // A new finger, or one whose lifting was lost: a fresh press either way.
                FFingers.erase(Point.id());
                Held = ControlUnderPointer(FWindow, InWindow);
                if (!Held) break;
                FFingers[Point.id()] = {TControlRef(*Held), InWindow};
                Deliver(FWindow, *Held, TKind::Down, mbLeft, {ssLeft}, InWindow);
                break;
            case QEventPoint::Updated:
                if (Held) Deliver(FWindow, *Held, TKind::Move, mbLeft, {ssLeft}, InWindow);
                break;
            case QEventPoint::Released:
                FFingers.erase(Point.id());
                if (Held) Deliver(FWindow, *Held, TKind::Up, mbLeft, {}, InWindow);
                break;
            default:
                break;
        }
    }
}
