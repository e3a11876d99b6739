// Fixed work with no input or output: the timer's event over resting sliders, a slider's
// picture through our canvas beside the same picture with a plain painter, and reading the
// window from its description.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <memory>

#include "FormReader.h"
#include "TBitmap.h"
#include "Unit1.h"
#include "uSlider.h"

namespace {

// Gives each benchmark a window of its own, with no owner, so the returned pointer alone frees it.
// BuildForm must come first, as it fills Timer1; the timer is then stopped so that steps come only
// from the benchmark.
std::unique_ptr<TSliderExampleForm> ReadWindow() {
    auto Form = std::make_unique<TSliderExampleForm>(nullptr);
    BuildForm(*Form);
    Form->Timer1->SetEnabled(false);
    return Form;
}

void TimerEventOverRestingSliders(benchmark::State& State) {
    const auto Form = ReadWindow();
    // No slider has been pressed, so this measures the walk over the window's components and the
    // ticks that find nothing to move.
    for (auto _ : State) Form->Timer1Timer(Form->Timer1);
}
BENCHMARK(TimerEventOverRestingSliders);

void SliderPaintThroughOurCanvas(benchmark::State& State) {
    const auto Form = ReadWindow();
    TSlider* Slider = nullptr;
    // The search has no upper bound: it relies on the window owning at least one TSlider, as it
    // does once FormCreate has run.
    for (int Index = 0; !Slider; ++Index) Slider = dynamic_cast<TSlider*>(Form->Components(Index));
    TBitmap Bitmap;
    Bitmap.SetSize(49, 249);
    for (auto _ : State) Slider->PaintTo(Bitmap.Canvas());
}
BENCHMARK(SliderPaintThroughOurCanvas);

// The same picture as the slider's, as one would draw it with Qt alone.
void SliderPaintWithPlainQPainter(benchmark::State& State) {
    QImage Image(49, 249, QImage::Format_RGB32);
    QPainter Painter(&Image);
    QFont Font("Tahoma");
    Font.setPixelSize(11);
    const QColor Face = QGuiApplication::palette().color(QPalette::Window);
    const QColor Text = QGuiApplication::palette().color(QPalette::WindowText);
    for (auto _ : State) {
        Painter.setFont(Font);
        Painter.setPen(QPen(QColor(128, 128, 128), 0));
        Painter.setBrush(Face);
        // The outline adds a pixel to each side's length, so 48 by 248 covers the full 49 by 249
        // image.
        Painter.drawRect(0, 0, 48, 248);
        Painter.drawRect(30, 5, 3, 238);
        const QFontMetrics Metrics = Painter.fontMetrics();
        Painter.fillRect(QRect(2, 1, Metrics.horizontalAdvance("0"), Metrics.height()), Face);
        Painter.setPen(Text);
        // drawText takes the baseline, so the ascent is added to the top of the text.
        Painter.drawText(2, 1 + Metrics.ascent(), "0");
        const int Bottom = 249 - Metrics.height() - 1;
        Painter.fillRect(QRect(2, Bottom, Metrics.horizontalAdvance("-72"), Metrics.height()),
                         Face);
        Painter.setPen(Text);
        Painter.drawText(2, Bottom + Metrics.ascent(), "-72");
        Painter.setPen(QPen(Qt::red, 0));
        Painter.setBrush(Qt::yellow);
        Painter.drawRect(20, 0, 23, 14);
    }
}
BENCHMARK(SliderPaintWithPlainQPainter);

void FormReadAndWindowBuild(benchmark::State& State) {
    // The window is destroyed within the same iteration, so the time covers tearing it down as
    // well as building it.
    for (auto _ : State) benchmark::DoNotOptimize(ReadWindow());
}
BENCHMARK(FormReadAndWindowBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform when constructed. A platform already set
    // in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
