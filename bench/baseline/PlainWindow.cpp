// Baseline (b): the same window as the program's, built straight from Qt widgets with no
// component layer and no form description, with the same 15 ms timer asking each of its six
// sliders for a step. Built twice: gone after its first frame, and staying open
// (PLAIN_WINDOW_STAYS_OPEN) for the figures of a window at rest.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "FirstFrame.h"

namespace {

// The slider's picture with a plain painter: frame, track, marks, handle at the top.
class PlainSlider final : public QWidget {
  public:
    using QWidget::QWidget;

    // A step toward the target, which the resting slider never has.
    void TimerTick() {
        if (FHandleTop == FTargetTop) return;
        FHandleTop += FHandleTop < FTargetTop ? 1 : -1;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        const QColor Face = palette().color(QPalette::Window);
        Painter.setPen(QPen(QColor(128, 128, 128), 0));
        Painter.setBrush(Face);
        Painter.drawRect(0, 0, width() - 1, height() - 1);
        Painter.drawRect(30, 5, 3, height() - 11);
        const QFontMetrics Metrics = Painter.fontMetrics();
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(2, 1 + Metrics.ascent(), "0");
        Painter.drawText(2, height() - Metrics.height() - 1 + Metrics.ascent(), "-72");
        Painter.setPen(QPen(Qt::red, 0));
        Painter.setBrush(Qt::yellow);
        Painter.drawRect(20, FHandleTop, width() - 26, 14);
    }

  private:
    int FHandleTop = 0;
    int FTargetTop = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QWidget Window;
    Window.setWindowTitle("Tarvello");
    QFont Font("Tahoma");
    Font.setPixelSize(11);
    Window.setFont(Font);
    Window.resize(481, 399);

    auto* Tabs = new QTabWidget(&Window);
    Tabs->setGeometry(0, 0, 481, 311);
    auto* Example = new QWidget;
    std::vector<PlainSlider*> Sliders;
    for (int Index = 0; Index < 6; ++Index) {
        Sliders.push_back(new PlainSlider(Example));
        Sliders.back()->setGeometry(24 + 75 * Index, 16, 49, 249);
    }
    QTimer Motion;
    Motion.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Motion, &QTimer::timeout, [&Sliders] {
        for (PlainSlider* Slider : Sliders) Slider->TimerTick();
    });
    Motion.start(15);
    Tabs->addTab(Example, "Example");
    auto* Explanation = new QWidget;
    auto* Text = new QLabel(
        "This example program shows how our slider controls will work for \"touch screen\" use "
        "in a GUI for controlling an audio amplification system.  The important design "
        "attributes:\n\n1) it does not matter if you click (touch) the control on the handle or "
        "not; on a touch screen, hitting the handle is hard.\n\n2) when increasing the volume, "
        "the rate of change is limited, to make it hard to accidentally create loud "
        "\"feedback\"\n\n3) when decreasing the volume, the rate of change is much faster but "
        "still limited\n\nThis example is for the movement - the real controls will be "
        "\"skinned\" to look good.",
        Explanation);
    Text->setWordWrap(true);
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* Layout = new QVBoxLayout(Explanation);
    Layout->setContentsMargins(10, 10, 10, 10);
    Layout->addWidget(Text);
    Tabs->addTab(Explanation, "Explanation");

    auto* Banner = new QWidget(&Window);
    Banner->setGeometry(0, 311, 481, 88);
    Banner->setAutoFillBackground(true);
    QPalette White = Banner->palette();
    White.setColor(QPalette::Window, Qt::white);
    Banner->setPalette(White);
    auto* Contact = new QLabel(
        "Kelvesh Audio\nwww.kelvesh.example\n\nContact: Robin Sample\nrobin.sample@kelvesh.example",
        Banner);
    Contact->move(8, 8);
    auto* Logo = new QLabel(Banner);
    Logo->setPixmap(QPixmap(":/app/KelveshLogo.bmp"));
    Logo->setGeometry(225, 12, 241, 70);

#ifndef PLAIN_WINDOW_STAYS_OPEN
    QuitAfterFirstFrame(Window);
#endif
    Window.show();
    return QApplication::exec();
}
