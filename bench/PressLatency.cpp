// From a real press event on the "Example" page to the end of the repaint it asks for.
// Usage: bench_press_latency COUNT; prints "press p50 MS p99 MS max MS count N".
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FirstFrame.h"
#include "Statistics.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {

// Notes that the page has been painted.
class PaintSeen final : public QObject {
  public:
    bool Seen = false;

  protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) Seen = true;
        return false;
    }
};

void Send(QWidget& Page, QEvent::Type Type, QPoint At, Qt::MouseButtons Held) {
    QMouseEvent Event(Type, QPointF(At), QPointF(Page.mapToGlobal(At)), Qt::LeftButton, Held,
                      Qt::NoModifier);
    QApplication::sendEvent(&Page, &Event);
}

std::vector<double> MeasurePresses(QWidget& Page, int Count) {
    PaintSeen Watch;
    Page.installEventFilter(&Watch);
    std::vector<double> Latencies;
    for (int Press = 0; Press < Count; ++Press) {
        // Down and up the first slider in turn, so that every press moves its handle.
        const QPoint At(24 + 25, 16 + (Press % 2 == 0 ? 220 : 3));
        Watch.Seen = false;
        const long long Start = MonotonicNanoseconds();
        Send(Page, QEvent::MouseButtonPress, At, Qt::LeftButton);
        // A press that asked for no repaint would wait for ever; a second is plenty.
        while (!Watch.Seen && MonotonicNanoseconds() - Start < 1'000'000'000)
            QApplication::processEvents();
        Latencies.push_back(static_cast<double>(MonotonicNanoseconds() - Start) / 1e6);
        Send(Page, QEvent::MouseButtonRelease, At, Qt::NoButton);
    }
    Page.removeEventFilter(&Watch);
    return Latencies;
}

}  // namespace

int main(int argc, char** argv) {
    const int Count = argc > 1 ? std::atoi(argv[1]) : 1000;
    Application->Initialize();
    Application->CreateForm(SliderExampleForm);
    if (!SliderExampleForm) return 1;
    std::vector<double> Latencies;
    // Once the window shows: the loop is running, and the page has its size.
    QTimer::singleShot(300, [&] {
        Latencies = MeasurePresses(*SliderExampleForm->ExampleSheet->Widget(), Count);
        SliderExampleForm->Close();
    });
    const int ExitCode = Application->Run();
    const Summary Result = Summarise(Latencies);
    std::printf("press p50 %.4f p99 %.4f max %.4f count %zu\n", Result.Median, Result.P99,
                Result.Maximum, Latencies.size());
    return ExitCode;
}
