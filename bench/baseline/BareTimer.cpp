// Baseline (c): a Qt application that does nothing but run a precise 15 ms timer.
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QTimer Timer;
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, [] {});
    Timer.start(15);
    return QApplication::exec();
}
