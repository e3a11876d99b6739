/*
 * Connects a Qt widget to the control that owns it, in both directions. Painting goes outward
 * through a canvas over the one painter, while touch and mouse input goes through the router that
 * PointerRouter::Of finds for this widget. Touches take their own path in event(), and the four
 * mouse handlers differ just in the kind and click count they pass on.
 */
#include "ControlWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include "PointerRouter.h"
#include "QtCanvas.h"
#include "QtColors.h"
#include "TGraphicControl.h"
#include "TWidgetControl.h"

ControlWidget::ControlWidget(TWidgetControl& Owner) : FOwner(Owner) {
    // Qt leaves out its own background erase for such a widget, so paintEvent must cover the whole
    // exposed area itself; its fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Lightweight children get moves without a button too, as they would from the window system.
    setMouseTracking(true);
    // Fingers are routed one by one, rather than as the one pointer Qt makes of the first.
    setAttribute(Qt::WA_AcceptTouchEvents);
}

bool ControlWidget::event(QEvent* Event) {
    switch (Event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            PointerRouter::Of(*this).RouteTouch(*static_cast<QTouchEvent*>(Event));
            // Qt keeps sending a touch sequence to the widget that accepted its beginning, and
            // turns touches nobody accepts into mouse events, which would reach the router a
            // second time.
            Event->accept();
            return true;
        default:
            break;
    }
    return QWidget::event(Event);
}

void ControlWidget::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    const QPalette& Colors = palette();
    Painter.fillRect(Event->rect(), ToQColor(FOwner.Color(), Colors));
    {
        QtCanvas Canvas(Painter, Colors);
        FOwner.PaintWindow(Canvas);
    }
    for (int Index = 0; Index < FOwner.ControlCount(); ++Index) {
        auto* Child = dynamic_cast<TGraphicControl*>(FOwner.Controls(Index));
        if (!Child) continue;
        const TRect Bounds = Child->BoundsRect();
        const QRect Area(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        if (!Event->region().intersects(Area)) continue;
        Painter.save();
        // The clip is set before the move because Area is in widget coordinates. For a child at
        // 10,20 the clip starts at 10,20 and the child's own 0,0 then lands there; moved first,
        // the clip would start at 20,40.
        Painter.setClipRect(Area);
        Painter.translate(Area.topLeft());
        QtCanvas Canvas(Painter, Colors);
        Child->PaintTo(Canvas);
        Painter.restore();
    }
}

void ControlWidget::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FOwner.WidgetResized();
}

void ControlWidget::mousePressEvent(QMouseEvent* Event) {
    PointerRouter::Of(*this).Route(*this, TMouseEvent::TKind::Down, *Event, ClickCount::Single);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    // Qt sends this event in place of the second press, so it must go on as a Down, or the second
    // release would have no press before it.
    PointerRouter::Of(*this).Route(*this, TMouseEvent::TKind::Down, *Event, ClickCount::Double);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* Event) {
    PointerRouter::Of(*this).Route(*this, TMouseEvent::TKind::Move, *Event, ClickCount::Single);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* Event) {
    PointerRouter::Of(*this).Route(*this, TMouseEvent::TKind::Up, *Event, ClickCount::Single);
}
