#pragma once

#include <QWidget>

// Once the window has painted its first frame, prints "first-frame NS" (CLOCK_MONOTONIC, in
// nanoseconds) on standard output and quits the application.
void QuitAfterFirstFrame(QWidget& Window);

// Nanoseconds of CLOCK_MONOTONIC, which the launcher of a measured process reads too.
long long MonotonicNanoseconds();
