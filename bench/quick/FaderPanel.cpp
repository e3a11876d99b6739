// Windows of faders for the Qt Quick figures, on the QML module as an application loads it.
//   bench_fader_panel rest faders|rectangles
//       eight resting faders, or the same window with eight plain rectangles, until stopped
//   bench_fader_panel press COUNT
//       a real press on a fader handled, and the frame that shows it pressed made, without the
//       platform's wait before the frame; prints "press p50 MS p99 MS max MS count N". The
//       handle travels only after the hold-off: what a press shows at once is its handle lit.
//   bench_fader_panel travel SECONDS
//       64 faders, eight of them travelling at once the whole time; prints how long each frame
//       took to make, from the scene's synchronisation to its swap, as
//       "frames p50 MS p99 MS max MS count N"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FirstFrame.h"
#include "FrameCost.h"
#include "Statistics.h"

namespace {

QByteArray Panel(int Count, const char* Type, const QByteArray& Settings = {}) {
    return "import QtQuick\nimport RateLimitedFader\nFlow { width: " +
           QByteArray::number(std::min(Count, 16) * 60) +
           "; spacing: 11\n Repeater { model: " + QByteArray::number(Count) + "; " + Type +
           " { width: 49; height: 249; " + Settings + " } } }\n";
}

std::unique_ptr<QQuickView> Show(const QByteArray& Source) {
    auto View = std::make_unique<QQuickView>();
    View->engine()->addImportPath(QStringLiteral(FADER_QML_DIR));
    QQmlComponent Component(View->engine());
    Component.setData(Source, QUrl());
    QObject* Root = Component.create();
    if (!Root) {
        std::fprintf(stderr, "%s\n", qPrintable(Component.errorString()));
        std::exit(2);
    }
    View->setContent(QUrl(), &Component, Root);
    View->show();
    while (!View->isExposed()) QGuiApplication::processEvents();
    return View;
}

void Press(QQuickView& View, QPointF At, QEvent::Type Type) {
    QMouseEvent Event(Type, At, View.mapToGlobal(At), Qt::LeftButton,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QGuiApplication::sendEvent(&View, &Event);
}

int PressToFrame(int Count) {
    const auto View = Show(Panel(1, "Fader",
                                 "id: fader; handle: Rectangle { x: 20; width: 24; height: 15; "
                                 "color: fader.pressed ? \"orange\" : \"yellow\" }"));
    FrameCost Cost(*View);
    std::vector<double> Latencies;
    for (int Index = 0; Index < Count; ++Index) {
        const QPointF At(25, Index % 2 ? 0 : 240);
        const std::size_t FramesBefore = Cost.Frames.size();
        QElapsedTimer Timer;
        Timer.start();
        Press(*View, At, QEvent::MouseButtonPress);
        const double Handling = static_cast<double>(Timer.nsecsElapsed()) / 1e6;
        while (Cost.Frames.size() == FramesBefore) {
            QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (Timer.elapsed() > 5000) {
                std::fprintf(stderr, "no frame showed press %d\n", Index);
                return 1;
            }
        }
        Latencies.push_back(Handling + Cost.Frames.back());
        Press(*View, At, QEvent::MouseButtonRelease);
    }
    const Summary Result = Summarise(Latencies);
    std::printf("press p50 %.4f p99 %.4f max %.4f count %zu\n", Result.Median, Result.P99,
                Result.Maximum, Latencies.size());
    return 0;
}

int TravelFrames(int Seconds) {
    const auto View = Show(Panel(64, "Fader"));
    const QList<QQuickItem*> Faders = View->rootObject()->childItems();
    const std::unique_ptr<QPointingDevice> Screen(QTest::createTouchDevice());
    FrameCost Cost(*View);
    // Eight fingers held on eight faders, each steering its handle to the far end again
    // whenever it arrives: eight faders travel the whole time.
    QList<QPoint> Held;
    auto Down = QTest::touchEvent(View.get(), Screen.get());
    for (int Finger = 0; Finger < 8; ++Finger) {
        Held.push_back(Faders[Finger * 8]->mapToScene(QPointF(25, 240)).toPoint());
        Down.press(Finger, Held.back());
    }
    Down.commit();
    QTimer Steer;
    QObject::connect(&Steer, &QTimer::timeout, [&] {
        auto Moves = QTest::touchEvent(View.get(), Screen.get());
        for (int Finger = 0; Finger < 8; ++Finger) {
            const QQuickItem* Fader = Faders[Finger * 8];
            const double Level = Fader->property("value").toDouble();
            const bool Low = Level <= Fader->property("from").toDouble();
            if (Low || Level >= Fader->property("to").toDouble()) {
                Held[Finger] = Fader->mapToScene(QPointF(25, Low ? 0 : 240)).toPoint();
                Moves.move(Finger, Held[Finger]);
            } else {
                Moves.stationary(Finger);
            }
        }
    });
    Steer.start(50);
    QTimer::singleShot(Seconds * 1000, [] { QGuiApplication::quit(); });
    QGuiApplication::exec();
    const Summary Result = Summarise(Cost.Frames);
    std::printf("frames p50 %.4f p99 %.4f max %.4f count %zu\n", Result.Median, Result.P99,
                Result.Maximum, Cost.Frames.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication Application(argc, argv);
    const std::string What = argc > 2 ? argv[1] : "";
    if (What == "rest") {
        const auto View = Show(Panel(8, std::string(argv[2]) == "faders" ? "Fader" : "Rectangle"));
        return QGuiApplication::exec();
    }
    if (What == "press") return PressToFrame(std::atoi(argv[2]));
    if (What == "travel") return TravelFrames(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s rest faders|rectangles | press COUNT | travel SECONDS\n",
                 argv[0]);
    return 2;
}
