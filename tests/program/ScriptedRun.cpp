// The whole program through its own start-up, driven by a script of user input: presses held,
// drags far out of the window, taps, right presses released elsewhere, page switches from the
// keyboard and the mouse, resizes, and at last a close. Run under the sanitizers, it shows that
// a whole run leaks nothing and reads no memory it should not.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "SlidersOf.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {

// Where a point of slider Index (0 to 5) at height Y lies in the window.
QPoint OnSlider(int Index, int Y) {
    QWidget* Page = SliderExampleForm->ExampleSheet->Widget();
    return Page->mapTo(Page->window(), QPoint(24 + 75 * Index + 25, 16 + Y));
}

void Play() {
    QWindow* Window = SliderExampleForm->Widget()->windowHandle();
    if (!QTest::qWaitForWindowExposed(Window)) std::abort();

    QTest::mousePress(Window, Qt::LeftButton, {}, OnSlider(2, 200));
    QTest::qWait(400);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, OnSlider(2, 200));
    // The press at least took its first pixel: the input reached the slider.
    if (SlidersOf(*SliderExampleForm)[2]->HandleTop() == 0) {
        std::fprintf(stderr, "the scripted press did not reach slider 3\n");
        std::exit(1);
    }

    QTest::mousePress(Window, Qt::LeftButton, {}, OnSlider(3, 100));
    QTest::mouseMove(Window, QPoint(OnSlider(3, 0).x(), 5000));
    QTest::qWait(300);
    QTest::mouseMove(Window, QPoint(-3000, -3000));
    QTest::qWait(100);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, QPoint(-3000, -3000));

    for (int Index = 0; Index < 6; ++Index)
        QTest::mouseClick(Window, Qt::LeftButton, {}, OnSlider(Index, 20 * Index));

    QTest::mousePress(Window, Qt::RightButton, {}, OnSlider(4, 200));
    QTest::mouseRelease(Window, Qt::RightButton, {}, OnSlider(5, 100));
    QTest::mousePress(Window, Qt::MiddleButton, {}, OnSlider(0, 240));
    QTest::mouseRelease(Window, Qt::MiddleButton, {}, QPoint(5, 380));
    QTest::qWait(200);

    QApplication::setActiveWindow(SliderExampleForm->Widget());
    QTest::keyClick(Window, Qt::Key_Tab, Qt::ControlModifier);
    QTest::qWait(50);
    SliderExampleForm->Widget()->resize(700, 520);
    QTest::qWait(100);
    SliderExampleForm->Widget()->resize(481, 399);
    QTest::keyClick(Window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(100);

    SliderExampleForm->Close();
}

}  // namespace

int main() {
    Application->Initialize();
    Application->CreateForm(SliderExampleForm);
    QTimer::singleShot(0, Play);
    return Application->Run();
}
