#pragma once

#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QWindow>

namespace mixer {

// On a kiosk's touch screen the pointer only hides what a finger is about to press: once the
// window is touched, it goes, and stays gone.
class PointerHider final : public QObject {
  public:
    explicit PointerHider(QWindow& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::TouchBegin) {
            m_window.setCursor(Qt::BlankCursor);
            m_window.removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWindow& m_window;
};

}  // namespace mixer
