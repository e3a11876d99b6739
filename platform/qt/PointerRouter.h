#pragma once

#include <QObject>
#include <QPointF>
#include <map>
#include <vector>

#include "TControlRef.h"
#include "TMouseEvent.h"

class QMouseEvent;
class QTouchEvent;
class QWidget;
class TControl;

enum class ClickCount { Single, Double };

// The pointers of one top-level window: which control each one holds, and where its events go.
// A left press captures the pointer for the control under it, lightweight or windowed: every
// event goes to that control until the left button is released. Without a capture, an event
// goes to the control of the window that is under the pointer at that moment: Qt sends every
// event to the widget that was pressed until all buttons are up, and that is undone here. Each
// finger on a touch screen holds the control it came down on until it lifts. A control that is
// destroyed or moves to another parent is let go.
class PointerRouter final : public QObject {
  public:
    // The router of the window that Widget is part of, made when first asked for.
    static PointerRouter& Of(const QWidget& Widget);

    // Hands a Qt mouse event that reached Source, a widget of this window, to the control it is
    // for.
    void Route(const QWidget& Source, TMouseEvent::TKind Kind, const QMouseEvent& Event,
               ClickCount Clicks);

    // Hands the points of a Qt touch event of this window to the controls they are for. A
    // finger that comes down on a control presses it, as the left button would: its moves drag
    // it, wherever the finger goes, and its lifting releases it. A finger that comes down on no
    // control does nothing; a cancelled touch releases every control that fingers held.
    void RouteTouch(const QTouchEvent& Event);

    // The control that the mouse has captured, or none.
    TControl* Captured() const { return FMouse.Get(); }
    // The touch point ids of the fingers that hold a control.
    std::vector<int> HoldingFingers() const;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    explicit PointerRouter(QWidget& Window);

    // The window system took the pointer away from the window: the control that holds the
    // capture gets a left release.
    void CancelCapture();

    // A finger's control, and where in the window it was last.
    struct TFinger {
        TControlRef Control;
        QPointF At;
    };

    QWidget& FWindow;
    TControlRef FMouse;
    QPointF FMouseAt;  // in the window, where the mouse was last seen
    std::map<int, TFinger> FFingers;
};
