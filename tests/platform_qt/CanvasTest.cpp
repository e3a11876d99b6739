/*
 * Draws on small bitmaps through their canvas and reads the pixels back. Rectangles are compared
 * with ExpectedPixel, a plain model that decides each pixel on its own. White marks what was never
 * drawn on, since a bitmap starts white. Text sizes and system colours are compared with Qt's own
 * answers, so they follow the fonts and palette in use and need a running QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "QtColors.h"
#include "TBitmap.h"

namespace {

constexpr int MinInt = std::numeric_limits<int>::min();
constexpr int MaxInt = std::numeric_limits<int>::max();
// Leaves white around the ordinary cases, whose coordinates reach 9.
constexpr int Side = 12;

struct RectangleCase {
    const char* Name;
    int X1, Y1, X2, Y2;
};

void PrintTo(const RectangleCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// What a pixel must be: the outline covers the first and last row and column of [X1, X2) x
// [Y1, Y2), corners in either order; the brush fills what is inside.
TColor ExpectedPixel(const RectangleCase& Case, int X, int Y) {
    // Widened to 64 bits so that taking 1 from an edge cannot overflow, whatever the corners.
    const std::int64_t Left = std::min(Case.X1, Case.X2), Right = std::max(Case.X1, Case.X2);
    const std::int64_t Top = std::min(Case.Y1, Case.Y2), Bottom = std::max(Case.Y1, Case.Y2);
    if (X < Left || X >= Right || Y < Top || Y >= Bottom) return clWhite;
    // A rectangle from 2 to 4 has columns 2 and 3, both edges, so no brush colour shows.
    const bool Edge = X == Left || X == Right - 1 || Y == Top || Y == Bottom - 1;
    return Edge ? clRed : clYellow;
}

class CanvasRectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(CanvasRectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    const RectangleCase& Case = GetParam();
    TBitmap Bitmap;
    Bitmap.SetSize(Side, Side);
    Bitmap.Canvas().Pen.Color = clRed;
    Bitmap.Canvas().Brush.Color = clYellow;

    Bitmap.Canvas().Rectangle(Case.X1, Case.Y1, Case.X2, Case.Y2);

    for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X)
            ASSERT_EQ(Bitmap.Pixel(X, Y), ExpectedPixel(Case, X, Y)) << "at " << X << ", " << Y;
}

// The extreme cases catch sizes computed in int: from MinInt to MaxInt is 4294967295 wide. That
// case shows red rows 2 and 4 with yellow between, its side edges lying off the surface.
const RectangleCase RectangleCases[] = {
    {"Ordinary", 2, 3, 8, 9},
    {"CornersReversed", 8, 9, 2, 3},
    {"TwoWideHasNoInside", 2, 3, 4, 9},
    {"OneWide", 2, 3, 3, 9},
    {"OneHigh", 2, 3, 9, 4},
    {"EmptyDrawsNothing", 2, 3, 2, 9},
    {"CoversTheWholeSurface", -5, -5, MaxInt, MaxInt},
    {"SpansTheIntRange", MinInt, 2, MaxInt, 5},
    {"EntirelyOffTheSurface", MaxInt - 10, MaxInt - 10, MaxInt, MaxInt},
};

INSTANTIATE_TEST_SUITE_P(, CanvasRectangle, testing::ValuesIn(RectangleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Canvas, TextOutFillsItsCellWithTheBrushAndDrawsOnlyThere) {
    TBitmap Bitmap;
    Bitmap.SetSize(40, 30);
    TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush.Color = RGBColor(0, 128, 0);
    Canvas.Font.Color = clBlack;
    Canvas.Font.Height = -11;

    Canvas.TextOut(3, 4, "-72");

    QFont Font(QString::fromStdString(Canvas.Font.Name));
    // A negative Height gives the character size in pixels, so -11 matches a Qt pixel size of 11.
    Font.setPixelSize(11);
    const QFontMetrics Metrics(Font);
    const int CellRight = 3 + Metrics.horizontalAdvance("-72");
    const int CellBottom = 4 + Metrics.height();
    EXPECT_EQ(Canvas.TextHeight("-72"), Metrics.height());
    int TextPixels = 0;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X) {
            const bool InCell = X >= 3 && X < CellRight && Y >= 4 && Y < CellBottom;
            const TColor Pixel = Bitmap.Pixel(X, Y);
            if (!InCell) {
                ASSERT_EQ(Pixel, clWhite) << "at " << X << ", " << Y;
            } else if (Pixel != Canvas.Brush.Color) {
                // Counts blended edge pixels as text too. Glyph shapes depend on the font, so the
                // test asks only for more than a few.
                ++TextPixels;
            }
        }
    EXPECT_GT(TextPixels, 5);
}

TEST(Canvas, SystemColoursComeFromThePalette) {
    TBitmap Bitmap;
    Bitmap.SetSize(4, 4);
    Bitmap.Canvas().Pen.Color = clWindowText;
    Bitmap.Canvas().Brush.Color = clBtnFace;

    Bitmap.Canvas().Rectangle(0, 0, 4, 4);

    const QPalette Palette = QGuiApplication::palette();
    // In a 4 x 4 rectangle (1, 1) is inside and shows the brush, while (0, 0) is on the outline
    // and shows the pen.
    EXPECT_EQ(Bitmap.Pixel(1, 1), FromQColor(Palette.color(QPalette::Window)));
    EXPECT_EQ(Bitmap.Pixel(0, 0), FromQColor(Palette.color(QPalette::WindowText)));
}

TEST(Canvas, EmptyBitmapDrawsNothingAndReadsNothing) {
    TBitmap Bitmap;
    // A negative width counts as zero. Drawing must then do nothing, yet text can still be
    // measured.
    Bitmap.SetSize(-3, 5);
    Bitmap.Canvas().Rectangle(0, 0, 4, 4);
    Bitmap.Canvas().TextOut(0, 0, "0");

    EXPECT_EQ(Bitmap.Width(), 0);
    EXPECT_GT(Bitmap.Canvas().TextHeight("0"), 0);
    EXPECT_THROW(Bitmap.Pixel(0, 0), std::out_of_range);
}

TEST(Canvas, ResizedBitmapStartsWhiteAndKeepsItsCanvasSettings) {
    TBitmap Bitmap;
    Bitmap.SetSize(4, 4);
    Bitmap.Canvas().Pen.Color = clRed;
    Bitmap.Canvas().Brush.Color = clRed;
    Bitmap.Canvas().Rectangle(0, 0, 4, 4);

    Bitmap.SetSize(6, 6);
    EXPECT_EQ(Bitmap.Pixel(5, 5), clWhite);
    // Two pixels each way is all outline, so red here shows that the pen's colour outlived the
    // resize.
    Bitmap.Canvas().Rectangle(4, 4, 6, 6);
    EXPECT_EQ(Bitmap.Pixel(5, 5), clRed);
    EXPECT_THROW(Bitmap.Pixel(6, 0), std::out_of_range);
}

}  // namespace
