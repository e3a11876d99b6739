/*
 * Looks through the X events Qt receives and calls the given callback when one reports the watched
 * window destroyed.
 */
#include "WindowDestroyWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <utility>

#include <xcb/xcb.h>

namespace mixer {

WindowDestroyWatch::WindowDestroyWatch(const QWindow& window, std::function<void()> gone)
    : m_window(window), m_gone(std::move(gone)) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch() {
    // Null once the application object is gone; removing a filter that was never installed, as off
    // X, does nothing.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The casts below hold only for messages of this type.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit tells an event sent by a client from one the server made.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Other windows' ends can arrive here too, so the id decides.
    if (destroyed->window == static_cast<xcb_window_t>(m_window.winId())) m_gone();
    // False lets Qt handle the event as well, should the callback return.
    return false;
}

}  // namespace mixer
