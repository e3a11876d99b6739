// Baseline (c): a Qt application that does nothing but run a precise 15 ms timer.
// Without arguments it runs until it is stopped; given COUNT it measures that many intervals
// and prints "cadence mean MS p99 MS min MS max MS count N", as the program's own bench does.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "FirstFrame.h"
#include "Statistics.h"

int main(int argc, char** argv) {
    const int Count = argc > 1 ? std::atoi(argv[1]) : 0;
    QApplication Application(argc, argv);
    QTimer Timer;
    Timer.setTimerType(Qt::PreciseTimer);
    std::vector<double> Intervals;
    long long Last = 0;
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        if (Count == 0) return;
        const long long Now = MonotonicNanoseconds();
        if (Last != 0) Intervals.push_back(static_cast<double>(Now - Last) / 1e6);
        Last = Now;
        if (static_cast<int>(Intervals.size()) >= Count) QCoreApplication::quit();
    });
    Timer.start(15);
    const int ExitCode = QApplication::exec();
    if (Count > 0) {
        PrintCadence(Intervals);
    }
    return ExitCode;
}
