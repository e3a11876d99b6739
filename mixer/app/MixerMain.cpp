// tarvello-mixer: a touch mixer for the sound server and for network mixers whose faders raise
// a level no faster than their profile allows.
#include <QApplication>
#include <QCommandLineParser>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "DisplayGuard.h"
#include "OscRegistration.h"
#include "PointerHider.h"
#include "PulseRegistration.h"
#include "StripModel.h"
#include "ThemeIcons.h"
#include "WindowDestroyWatch.h"
#include "mixer/Printable.h"
#include "mixer/Settings.h"

Q_IMPORT_QML_PLUGIN(TarvelloMixerPlugin)

namespace {

// The first size fits the strips there are, eight at the least, within the room the screen
// has; from then on the size is the user's, or the screen's. Full screen is the whole screen
// wherever it is asked, under X with no window manager too, where Qt's request goes unheard.
void ShowWindow(QQuickWindow& window, int strips, bool fullScreen) {
    const QScreen& screen = *window.screen();
    if (fullScreen) {
        // No frame of its own, as a compositor that keeps every window maximised (cage) would
        // otherwise have Qt draw one.
        window.setFlag(Qt::FramelessWindowHint);
        window.setGeometry(screen.geometry());
        window.showFullScreen();
        return;
    }
    const QRect room = screen.availableGeometry();
    const int stripPitch = static_cast<int>(std::ceil(window.property("stripPitch").toDouble()));
    const int wanted = std::max(strips, 8) * stripPitch + 24;
    window.resize(std::min(wanted, room.width()), std::min(480, room.height()));
    window.show();
}

// Every kind of backend the mixer has: a new one is its folder and a line here.
mixer::BackendRegistry Backends() {
    mixer::BackendRegistry registry;
    registry.add(mixer::PulseBackendKind());
    registry.add(mixer::OscBackendKind());
    return registry;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line first, so that --help, --version and a bad settings file need no
    // display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index) arguments << QString::fromLocal8Bit(argv[index]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A touch mixer for the sound server and for network mixers over OSC: each fader sets "
        "a device's, an application's or a network mixer's channel's volume, rising no faster "
        "than its profile allows, never above its ceiling."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("The settings file (default: $XDG_CONFIG_HOME/tarvello/mixer.toml)."),
        QStringLiteral("FILE"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("The sound server to connect to, as PULSE_SERVER gives it."),
        QStringLiteral("SERVER"));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"),
                                        QStringLiteral("Fill the screen, as a touch panel does."));
    const QCommandLineOption kiosk(
        QStringLiteral("kiosk"),
        QStringLiteral("Fill the screen and stay: a close request is ignored, a signal ends it, "
                       "and the pointer hides once the screen is touched."));
    parser.addOptions({help, version, config, server, fullScreen, kiosk});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tarvello-mixer: %s\nSee tarvello-mixer --help.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf(
            "Usage: tarvello-mixer [--config FILE] [--server SERVER] [--fullscreen | --kiosk]\n"
            "%s\n\n%s",
            qPrintable(parser.applicationDescription()),
            qPrintable(parser.helpText().section(QLatin1Char('\n'), 2)));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("tarvello-mixer %s\n", MIXER_VERSION);
        return 0;
    }
    const bool named = parser.isSet(config);
    const QString path =
        named ? parser.value(config) : QString::fromStdString(mixer::DefaultSettingsPath());
    const mixer::BackendRegistry backends = Backends();
    auto read = mixer::ReadSettings(path.toStdString(), named, backends.tables());
    if (const auto* fault = std::get_if<std::string>(&read)) {
        std::fprintf(stderr, "tarvello-mixer: %s\n", fault->c_str());
        return 2;
    }

    // One line and status 1 when no display answers or the display is lost.
    static const std::string program = "tarvello-mixer";
    const std::unique_ptr<QApplication> application =
        OpenDisplay<QApplication>(argc, argv, program);
    application->setApplicationName(QString::fromStdString(program));
    application->setDesktopFileName(QStringLiteral("example.kelvesh.TarvelloMixer"));
    const auto& settings = std::get<mixer::Settings>(read);
    const auto log = [](const std::string& line) {
        std::fprintf(stderr, "tarvello-mixer: %s\n",
                     mixer::Printable(line, mixer::Shown::OnATerminal).c_str());
    };
    mixer::StripModel strips(settings, log);
    mixer::BackendOptions options;
    options.server = parser.value(server).toStdString();
    options.iterateEventLoopOnce = [] { QCoreApplication::processEvents(); };
    options.log = log;
    backends.makeBackends(
        settings, options,
        [&strips](const mixer::Console::BackendMaker& make, const std::string& network) {
            strips.addBackend(make, network);
        });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(MIXER_QML_DIR));
    const bool isKiosk = parser.isSet(kiosk);
    engine.setInitialProperties({{QStringLiteral("mixer"), QVariant::fromValue(&strips)},
                                 {QStringLiteral("kiosk"), isKiosk}});
    // The engine owns its image providers.
    engine.addImageProvider(QStringLiteral("icon"), new mixer::ThemeIcons);
    engine.load(QUrl(QStringLiteral("qrc:/TarvelloMixer/Main.qml")));
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    if (isKiosk) new mixer::PointerHider(*window);  // the window's child
    // Ended at once, as the display guard ends a lost display: Qt's own exit would tear down
    // a window the X server no longer has, and say so in many lines.
    const mixer::WindowDestroyWatch destroyed(*window, [] {
        std::fprintf(stderr,
                     "tarvello-mixer: the window was destroyed by another X client: ending so "
                     "that it can be started again\n");
        std::fflush(stderr);
        std::_Exit(1);
    });
    ShowWindow(*window, strips.rowCount(), isKiosk || parser.isSet(fullScreen));
#ifdef __GLIBC__
    // Strips that go free their memory, but the C library keeps it for the process until
    // told: a burst of streams that came and went would hold the panel at its largest.
    QTimer giveBack;
    giveBack.setSingleShot(true);
    giveBack.setInterval(2000);
    QObject::connect(&giveBack, &QTimer::timeout, [] { malloc_trim(0); });
    QObject::connect(&strips, &QAbstractItemModel::rowsRemoved, &giveBack,
                     qOverload<>(&QTimer::start));
#endif
    strips.start();
    return QApplication::exec();
}
