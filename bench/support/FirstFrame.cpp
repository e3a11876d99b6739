/*
 * An event filter on the window waits for its first paint event, then starts a zero-length timer
 * whose callback prints the clock reading, flushes it and ends the event loop.
 */
#include "FirstFrame.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace {

class FirstPaintWatch final : public QObject {
  public:
    // As the window's child, the filter is deleted with it, so nobody has to keep the pointer.
    explicit FirstPaintWatch(QWidget& Window) : QObject(&Window) {
        Window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            // After this paint has been drawn and put on the screen.
            QTimer::singleShot(0, [] {
                std::printf("first-frame %lld\n", MonotonicNanoseconds());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        // False lets the event go on to the window, which still has to paint itself.
        return false;
    }

  private:
    bool FSeen = false;
};

}  // namespace

long long MonotonicNanoseconds() {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1'000'000'000 + Now.tv_nsec;
}

void QuitAfterFirstFrame(QWidget& Window) {
    new FirstPaintWatch(Window);
}
