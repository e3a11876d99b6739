#pragma once

#include <QQuickWindow>
#include <vector>

#include "FirstFrame.h"

// How long a frame takes to make, from the scene's synchronisation to its swap, for each frame
// of a window: the window's own frame pacing, a timer of the platform's, is left out.
class FrameCost final {
  public:
    explicit FrameCost(QQuickWindow& View) {
        QObject::connect(
            &View, &QQuickWindow::beforeSynchronizing, &View,
            [this] { FStarted = MonotonicNanoseconds(); }, Qt::DirectConnection);
        QObject::connect(
            &View, &QQuickWindow::frameSwapped, &View,
            [this] {
                if (!FStarted) return;
                Frames.push_back(static_cast<double>(MonotonicNanoseconds() - FStarted) / 1e6);
                FStarted = 0;
            },
            Qt::DirectConnection);
    }
    std::vector<double> Frames;  // in milliseconds

  private:
    long long FStarted = 0;
};
