// bench_mixer_osc_window flood SECONDS RATE
//   tarvello-mixer's window with 64 strips of a network device on loopback (a process of this
//   program's, the workstation's scheme) that pushes RATE gains a second, spread over the 64,
//   for SECONDS, then a last gain for each; prints how long each frame took to make, the
//   window's CPU time, and how long after the last gain every strip showed its own:
//   "flood frames p50 MS p99 MS max MS count N cpu-ms-per-s MS backlog-ms MS".
// bench_mixer_osc_window rest
//   The same window at rest, its device answering but quiet, until stopped: for CPU and
//   wake-ups, beside the fader's eight-fader window.
// bench_mixer_osc_window device RATE SECONDS
//   The device alone; prints "port N", then "end NS" on CLOCK_MONOTONIC after its last gain.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FrameCost.h"
#include "LoopbackPeer.h"
#include "OscBackend.h"
#include "Statistics.h"
#include "StripModel.h"

Q_IMPORT_QML_PLUGIN(TarvelloMixerPlugin)

namespace {

constexpr int strips = 64;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

float LastLevelOf(int strip) {
    return -30.0f + 0.25f * static_cast<float>(strip);
}

// A workstation's surface with 64 strips at -20 dB that answers as Ardour does, then pushes.
int Device(int rate, int seconds) {
    // It ends with the window, however the window ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    LoopbackPeer device;
    std::printf("port %d\n", device.port());
    std::fflush(stdout);
    std::optional<mixer::osc::Peer> surface;
    const auto answer = [&](int milliseconds) {
        while (const auto packet = device.receive(milliseconds)) {
            milliseconds = 0;
            for (const mixer::osc::Message& message : packet->messages) {
                if (message.path == "/set_surface") {
                    surface = packet->sender;
                    for (int strip = 1; strip <= strips; ++strip)
                        device.send({"/strip/gain", {std::int32_t{strip}, -20.0f}}, *surface);
                } else if (message.path == "/strip/gain") {
                    device.send(message.arguments.size() == 1
                                    ? mixer::osc::Message{"/strip/gain", {-20.0f}}
                                    : message,
                                packet->sender);
                }
            }
        }
    };
    while (!surface) answer(1000);
    if (rate == 0)
        for (;;) answer(1000);
    answer(1000);
    // Each millisecond its share of the rate, on an absolute clock so that it keeps the pace.
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long long sent = 0;
    for (long long tick = 0; tick < seconds * 1000LL; ++tick) {
        for (long long due = (tick + 1) * rate / 1000; sent < due; ++sent) {
            const int strip = static_cast<int>(sent % strips) + 1;
            const float level = -40.0f + static_cast<float>(sent % 200) * 0.1f;
            device.send({"/strip/gain", {std::int32_t{strip}, level}}, *surface);
        }
        answer(0);
        next.tv_nsec += 1'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    for (int strip = 1; strip <= strips; ++strip)
        device.send({"/strip/gain", {std::int32_t{strip}, LastLevelOf(strip)}}, *surface);
    std::printf("end %lld\n", MonotonicNs());
    std::fflush(stdout);
    for (;;) answer(1000);
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "device" && argc == 4) return Device(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode != "rest" && !(mode == "flood" && argc == 4)) {
        std::fprintf(stderr, "usage: %s flood SECONDS RATE | rest | device RATE SECONDS\n",
                     argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const int seconds = mode == "flood" ? std::atoi(argv[2]) : 0;
    QProcess device;
    device.start(QString::fromLocal8Bit(argv[0]),
                 {QStringLiteral("device"), QString::fromLocal8Bit(mode == "flood" ? argv[3] : "0"),
                  QString::number(seconds)});
    if (!device.waitForReadyRead(5000)) return 1;
    const QByteArray first = device.readLine().trimmed();
    if (!first.startsWith("port ")) return 1;

    mixer::Settings settings;
    mixer::DeviceSettings desk;
    desk.name = "desk";
    desk.host = "127.0.0.1";
    desk.port = first.mid(5).toStdString();
    std::vector<int> numbers;
    for (int strip = 1; strip <= strips; ++strip) {
        mixer::ChannelSettings channel;
        channel.kind = mixer::ChannelSettings::Kind::Network;
        channel.target = "desk";
        channel.strip = strip;
        settings.channels.push_back(channel);
        numbers.push_back(strip);
    }
    mixer::StripModel model(settings);
    model.addBackend(
        [&](mixer::BackendListener& listener) {
            return std::make_unique<mixer::OscBackend>(desk, numbers, listener,
                                                       [](const std::string&) {});
        },
        "desk");
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(FADER_QML_DIR));
    engine.setInitialProperties({{QStringLiteral("mixer"), QVariant::fromValue(&model)}});
    engine.load(QUrl(QStringLiteral("qrc:/TarvelloMixer/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    window->resize(strips * 72 + 24, 480);
    window->show();
    model.start();
    const auto cleanUp = [&device] {
        device.kill();
        device.waitForFinished();
    };
    if (mode == "rest") {
        const int status = QGuiApplication::exec();
        cleanUp();
        return status;
    }

    FrameCost cost(*window);
    const double cpuBefore = CpuMs();
    QElapsedTimer flooding;
    flooding.start();
    long long ended = 0;
    double backlog = -1;
    QObject::connect(&device, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray line = device.readLine().trimmed();
        if (line.startsWith("end ")) ended = line.mid(4).toLongLong();
    });
    // Each frame, whether every strip shows its last gain once the device has sent them.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!ended || backlog >= 0) return;
        for (int row = 0; row < strips; ++row)
            if (std::abs(model.data(model.index(row), mixer::StripModel::Level).toDouble() -
                         LastLevelOf(row + 1)) > 0.01)
                return;
        backlog = static_cast<double>(MonotonicNs() - ended) / 1e6;
        QGuiApplication::quit();
    });
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [] { QGuiApplication::quit(); });
    stop.start((seconds + 10) * 1000);
    // Frames keep coming while strips move; once they rest, one more shows the last gains.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, window, &QQuickWindow::requestUpdate);
    again.start(16);
    QGuiApplication::exec();
    const double cpu = (CpuMs() - cpuBefore) / (static_cast<double>(flooding.elapsed()) / 1000);
    cleanUp();
    const Summary result = Summarise(cost.Frames);
    std::printf(
        "flood frames p50 %.4f p99 %.4f max %.4f count %zu cpu-ms-per-s %.1f backlog-ms "
        "%.1f\n",
        result.Median, result.P99, result.Maximum, cost.Frames.size(), cpu, backlog);
    return backlog >= 0 ? 0 : 1;
}
