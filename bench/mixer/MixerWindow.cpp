// bench_mixer_window rest
//   tarvello-mixer's window on the sound server, at rest, until stopped: for CPU and wake-ups
//   beside the fader's eight-fader window, while streams are there.
// bench_mixer_window appear COUNT STREAMS_PROGRAM
//   the window with the server's sinks shown, then COUNT streams opened at once by
//   STREAMS_PROGRAM: how long until every one has a strip and a frame shows them, and what
//   each strip adds to the resident memory; prints "appear ms MS strips N kib-per-strip KIB".
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PulseBackend.h"
#include "StripModel.h"

namespace {

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

template <class Condition>
bool WaitFor(Condition done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds) return false;
        QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "rest" && !(mode == "appear" && argc == 4)) {
        std::fprintf(stderr, "usage: %s rest | appear COUNT STREAMS_PROGRAM\n", argv[0]);
        return 2;
    }
    mixer::StripModel strips(mixer::Settings{});
    mixer::PulseBackend backend(strips, "");
    strips.setBackend(&backend);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(FADER_QML_DIR));
    engine.rootContext()->setContextProperty(QStringLiteral("mixer"), &strips);
    engine.load(QUrl(QStringLiteral("qrc:/mixer/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    backend.start();
    if (mode == "rest") return QGuiApplication::exec();

    const int count = std::atoi(argv[2]);
    if (!WaitFor([&] { return strips.isConnected() && strips.rowCount() > 0; }, 10'000)) {
        std::fprintf(stderr, "no sink of the sound server showed\n");
        return 1;
    }
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    const int sinks = strips.rowCount();
    const long before = ResidentKib();
    QProcess streams;
    QElapsedTimer timer;
    timer.start();
    streams.start(QString::fromLocal8Bit(argv[3]), {QString::number(count), QStringLiteral("30")});
    if (!WaitFor([&] { return strips.rowCount() == sinks + count; }, 20'000)) {
        std::fprintf(stderr, "%d of %d strips showed\n", strips.rowCount() - sinks, count);
        return 1;
    }
    const int framesThen = frames;
    window->requestUpdate();
    WaitFor([&] { return frames > framesThen; }, 5'000);
    const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long after = ResidentKib();
    streams.kill();
    streams.waitForFinished();
    std::printf("appear ms %.1f strips %d kib-per-strip %.1f\n", shown, count,
                static_cast<double>(after - before) / count);
    return 0;
}
