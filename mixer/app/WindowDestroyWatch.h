#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>
#include <functional>

namespace mixer {

// Another X client may destroy the window (xdotool windowclose, a window manager's kill): Qt
// then goes on with no window, and a kiosk shows black with its unit never told. So the end
// of the window on the X server is the program's end, through Gone, for its unit to start it
// again. Nothing is watched on any other platform.
class WindowDestroyWatch final : public QAbstractNativeEventFilter {
  public:
    WindowDestroyWatch(const QWindow& window, std::function<void()> gone);
    ~WindowDestroyWatch() override;
    WindowDestroyWatch(const WindowDestroyWatch&) = delete;
    WindowDestroyWatch& operator=(const WindowDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    const QWindow& m_window;
    std::function<void()> m_gone;
};

}  // namespace mixer
