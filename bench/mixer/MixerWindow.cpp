// bench_mixer_window rest
//   tarvello-mixer's window on the sound server, at rest, until stopped: for CPU and wake-ups
//   beside the fader's eight-fader window, while streams are there.
// bench_mixer_window appear COUNT STREAMS_PROGRAM
//   the window with the server's sinks shown, then COUNT streams opened at once by
//   STREAMS_PROGRAM: how long until every one has a strip and a frame shows them, and what
//   each strip adds to the resident memory; prints "appear ms MS strips N kib-per-strip KIB".
// bench_mixer_window travel SECONDS STREAMS_PROGRAM [STREAMS]
//   STREAMS streams' strips (64 unless given) in a window as wide as a full HD screen, eight of
//   those in view travelling the whole time under eight fingers that steer each to the far end
//   whenever it arrives; prints how long each frame took to make, from the scene's
//   synchronisation to its swap, as "frames p50 MS p99 MS max MS count N".
// bench_mixer_window scroll SECONDS STREAMS_PROGRAM
//   64 streams' strips in an 800x480 window, the row swiped end to end and back the whole time
//   by a finger on the names; prints the frames as travel does.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameCost.h"
#include "PulseBackend.h"
#include "Statistics.h"
#include "StripModel.h"
#include "WaitFor.h"

Q_IMPORT_QML_PLUGIN(TarvelloMixerPlugin)

namespace {

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// An item by its object name among an item's descendants, as Qt Quick parents them.
QQuickItem* ItemNamed(QQuickItem* under, const QString& name) {
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = ItemNamed(child, name)) return found;
    }
    return nullptr;
}

void PrintFrames(const FrameCost& cost) {
    const Summary result = Summarise(cost.Frames);
    std::printf("frames p50 %.4f p99 %.4f max %.4f count %zu\n", result.Median, result.P99,
                result.Maximum, cost.Frames.size());
}

// A finger on the names swipes the row a screen's width at a time, 12 px a frame, toward one
// end until the row stands there, then toward the other.
int Scroll(QQuickWindow& window, int seconds) {
    window.resize(800, 480);
    QGuiApplication::processEvents();
    auto* row = qobject_cast<QQuickItem*>(ItemNamed(window.contentItem(), "strips"));
    if (!row) return 1;
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    FrameCost cost(window);
    const int names = 50;
    const int start = 700;
    const int end = 100;
    int x = start;
    bool leftward = true;  // the row moves on to the strips beyond the right edge
    bool down = false;
    QTimer swipe;
    QObject::connect(&swipe, &QTimer::timeout, [&] {
        if (!down) {
            const bool atEnd = row->property(leftward ? "atXEnd" : "atXBeginning").toBool();
            if (atEnd) leftward = !leftward;
            x = leftward ? start : end;
            QTest::touchEvent(&window, screen.get()).press(0, {x, names});
            down = true;
            return;
        }
        x += leftward ? -12 : 12;
        if ((leftward && x <= end) || (!leftward && x >= start)) {
            QTest::touchEvent(&window, screen.get()).release(0, {x, names});
            down = false;
            return;
        }
        QTest::touchEvent(&window, screen.get()).move(0, {x, names});
    });
    swipe.start(16);
    QTimer::singleShot(seconds * 1000, [] { QGuiApplication::quit(); });
    QGuiApplication::exec();
    PrintFrames(cost);
    return 0;
}

// The streams' strips stand after the sinks', from FirstStream on.
int Travel(QQuickWindow& window, int seconds, int firstStream) {
    // The strips beyond its edge are left out, as on any screen: every other one of the first
    // sixteen in view is held.
    window.resize(1920, 480);
    QGuiApplication::processEvents();
    std::vector<QQuickItem*> faders;
    for (int row = 0; row < 16; row += 2)
        faders.push_back(
            ItemNamed(window.contentItem(), "fader" + QString::number(firstStream + row)));
    for (const QQuickItem* fader : faders)
        if (!fader) return 1;
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    FrameCost cost(window);
    std::vector<QPoint> held;
    auto down = QTest::touchEvent(&window, screen.get());
    for (int finger = 0; finger < 8; ++finger) {
        held.push_back(faders[static_cast<std::size_t>(finger)]->mapToScene({20, 2}).toPoint());
        down.press(finger, held.back());
    }
    down.commit();
    QTimer steer;
    QObject::connect(&steer, &QTimer::timeout, [&] {
        auto moves = QTest::touchEvent(&window, screen.get());
        for (int finger = 0; finger < 8; ++finger) {
            const QQuickItem* fader = faders[static_cast<std::size_t>(finger)];
            const double level = fader->property("value").toDouble();
            const bool top = level >= fader->property("ceiling").toDouble();
            if (top || level <= fader->property("from").toDouble() + 20) {
                held[static_cast<std::size_t>(finger)] =
                    fader->mapToScene({20, top ? fader->height() - 2 : 2}).toPoint();
                moves.move(finger, held[static_cast<std::size_t>(finger)]);
            } else {
                moves.stationary(finger);
            }
        }
    });
    steer.start(50);
    QTimer::singleShot(seconds * 1000, [] { QGuiApplication::quit(); });
    QGuiApplication::exec();
    PrintFrames(cost);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "rest" && !((mode == "appear" || mode == "travel" || mode == "scroll") &&
                            (argc == 4 || (mode == "travel" && argc == 5)))) {
        std::fprintf(stderr,
                     "usage: %s rest | appear COUNT STREAMS_PROGRAM | travel SECONDS "
                     "STREAMS_PROGRAM [STREAMS] | scroll SECONDS STREAMS_PROGRAM\n",
                     argv[0]);
        return 2;
    }
    mixer::StripModel strips(mixer::Settings{});
    strips.addBackend([](mixer::BackendListener& listener) {
        return std::make_unique<mixer::PulseBackend>(listener, "", mixer::PulseBackend::Loop::Runs);
    });
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(FADER_QML_DIR));
    engine.setInitialProperties({{QStringLiteral("mixer"), QVariant::fromValue(&strips)}});
    engine.load(QUrl(QStringLiteral("qrc:/TarvelloMixer/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    window->resize(8 * static_cast<int>(std::ceil(window->property("stripPitch").toDouble())) + 24,
                   480);
    window->show();
    strips.start();
    if (mode == "rest") return QGuiApplication::exec();

    if (!WaitFor([&] { return strips.isConnected() && strips.rowCount() > 0; }, 10'000)) {
        std::fprintf(stderr, "no sink of the sound server showed\n");
        return 1;
    }
    if (mode == "travel" || mode == "scroll") {
        const int seconds = std::atoi(argv[2]);
        const int sinks = strips.rowCount();
        const int count = argc == 5 ? std::atoi(argv[4]) : 64;
        // Past the most strips a panel shows, the rest are counted, not shown.
        const int shown = std::min(sinks + count, static_cast<int>(mixer::MostChannels));
        QProcess streams;
        streams.start(QString::fromLocal8Bit(argv[3]),
                      {QString::number(count), QString::number(seconds + 10)});
        if (!WaitFor([&] { return strips.rowCount() == shown; }, 20'000)) return 1;
        const int result =
            mode == "travel" ? Travel(*window, seconds, sinks) : Scroll(*window, seconds);
        streams.kill();
        streams.waitForFinished();
        return result;
    }
    const int count = std::atoi(argv[2]);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    const int sinks = strips.rowCount();
    const long before = ResidentKib();
    QProcess streams;
    QElapsedTimer timer;
    timer.start();
    streams.start(QString::fromLocal8Bit(argv[3]), {QString::number(count), QStringLiteral("30")});
    // Past the most strips a panel shows, the rest are counted at the row's end.
    const auto told = [&] { return strips.rowCount() + strips.hiddenCount() - sinks; };
    if (!WaitFor([&] { return told() == count; }, 20'000)) {
        std::fprintf(stderr, "%d of %d streams told\n", told(), count);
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
