#pragma once

#include "TMouseEvent.h"

class QMouseEvent;
class QTouchEvent;
class QWidget;

enum class ClickCount { Single, Double };

// Hands a Qt mouse event that reached Source to the lightweight control it is for. A left press
// captures the pointer for the control under it: every event goes to that control until the
// left button is released. Without a capture, an event goes to the control of Source's window
// that is under the pointer at that moment, or to none: Qt sends every event to the widget that
// was pressed until all buttons are up, and that is undone here.
void RoutePointer(const QWidget& Source, TMouseEvent::TKind Kind, const QMouseEvent& Event,
                  ClickCount Clicks);

// The window system took the pointer away from Window: a control of it that holds the capture
// gets a left release.
void CancelCapture(const QWidget& Window);

// Hands the points of a Qt touch event that reached Source to the controls they are for. A
// finger that comes down on a control presses it, as the left button would, and holds it: its
// moves drag it, wherever the finger goes, and its lifting releases it. Fingers are told apart
// by their touch point ids; a finger that comes down on no control does nothing; a cancelled
// touch releases every control that fingers held.
void RouteTouch(const QWidget& Source, const QTouchEvent& Event);
