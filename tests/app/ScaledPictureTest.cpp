// The sliders' picture on a screen that Qt scales by a factor, whole or not: read back from the
// screen, every line of it is there. The factor comes from QT_SCALE_FACTOR or from the screen's
// dots per inch; EXPECTED_SCALE says which factor the test expects to find.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <string>

#include "MainWindowRig.h"
#include "SlidersOf.h"

namespace {

// One letter for each colour of the picture, so that a scan reads as a word: F the face, G the
// grey of frame and track, R the handle's red outline, Y its yellow fill, ? anything else.
char LetterOf(const QColor& Pixel, const QColor& Face) {
    if (Pixel == Face) return 'F';
    if (Pixel == QColor(128, 128, 128)) return 'G';
    if (Pixel == QColor(255, 0, 0)) return 'R';
    if (Pixel == QColor(255, 255, 0)) return 'Y';
    return '?';
}

// The letters met along a line of device pixels, each run of one colour as one letter.
std::string Runs(const QImage& Shot, const QColor& Face, QPoint From, QPoint Step, int Count) {
    std::string Word;
    for (QPoint At = From; Count-- > 0; At += Step) {
        const char Letter = LetterOf(Shot.pixelColor(At), Face);
        if (Word.empty() || Word.back() != Letter) Word += Letter;
    }
    return Word;
}

TEST(ScaledPicture, EveryLineOfEverySliderKeepsAtLeastOneDevicePixel) {
    MainWindowRig Rig;
    QWidget& Window = *Rig.Form->Widget();
    const double Scale = Window.devicePixelRatioF();
    EXPECT_DOUBLE_EQ(Scale, std::stod(qEnvironmentVariable("EXPECTED_SCALE", "1").toStdString()));
    // The window in device pixels: read back from a real screen, or, on the offscreen
    // platform, whose screen keeps no device pixels, drawn as the screen would get it.
    const bool Offscreen = QGuiApplication::platformName() == "offscreen";
    const QImage Shot =
        (Offscreen ? Window.grab() : Window.screen()->grabWindow(Window.winId())).toImage();
    ASSERT_NEAR(Shot.width(), Window.width() * Scale, 1);
    const QColor Face = Window.palette().color(QPalette::Window);
    // A logical pixel's middle, in device pixels.
    const auto Device = [Scale](QPoint Logical) {
        return QPoint(static_cast<int>(std::floor((Logical.x() + 0.5) * Scale)),
                      static_cast<int>(std::floor((Logical.y() + 0.5) * Scale)));
    };

    for (const TSlider* Slider : SlidersOf(*Rig.Form)) {
        SCOPED_TRACE("slider at " + std::to_string(Slider->Left()));
        const QPoint Corner =
            Rig.Form->ExampleSheet->Widget()->mapTo(&Window, QPoint(Slider->Left(), Slider->Top()));
        const auto Across = [&](int Y) {
            const QPoint From = Device(Corner + QPoint(-1, Y));
            return Runs(Shot, Face, From, QPoint(1, 0),
                        Device(Corner + QPoint(50, Y)).x() - From.x());
        };
        const auto Down = [&](int X) {
            const QPoint From = Device(Corner + QPoint(X, -1));
            return Runs(Shot, Face, From, QPoint(0, 1),
                        Device(Corner + QPoint(X, 250)).y() - From.y());
        };
        // Frame, track's two sides, frame.
        EXPECT_EQ(Across(150), "FGFGFGFGF");
        // The handle at the top, over the frame's top line, then the frame's bottom line.
        EXPECT_EQ(Down(38), "FRYRFGF");
        // Beside the handle: the frame's top and bottom lines.
        EXPECT_EQ(Down(46), "FGFGF");
        // The marks: text that is neither face nor line colour, in the "0" cell and the "-72"
        // cell.
        EXPECT_NE(Down(5).find('?'), std::string::npos);
        EXPECT_NE(Across(Slider->Height() - 7).find('?'), std::string::npos);
    }
}

}  // namespace
