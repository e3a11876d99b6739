/*
 * Paints a slider into a bitmap and compares it, pixel by pixel, with a model that says which part
 * of the picture lies at a point. Lines and plain areas must match their colour exactly, while the
 * two text marks need only some ink, since glyph shapes depend on the font in use. The handle is
 * first brought to the wanted row by a press, a step of the manual clock and timer ticks. A second
 * test covers a slider shorter than its own handle.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "ManualClock.h"
#include "SliderProbe.h"
#include "TBitmap.h"
#include "TPanel.h"

namespace {

constexpr TColor ParentFace = RGBColor(200, 220, 240);
constexpr int SliderWidth = 49;
constexpr int SliderHeight = 249;

enum class Part { Face, Gray, Red, Yellow, ZeroMark, BottomMark };

// Half-open: Left and Top belong to the cell, Right and Bottom do not.
struct TextCell {
    int Left, Top, Right, Bottom;
    bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

// Where the picture's parts lie; later parts are drawn over earlier ones.
class Picture {
  public:
    explicit Picture(int HandleTop) : FHandleTop(HandleTop) {
        QFont Font("Tahoma");
        Font.setPixelSize(11);
        const QFontMetrics Metrics(Font);
        FZero = {2, 1, 2 + Metrics.horizontalAdvance("0"), 1 + Metrics.height()};
        // The cell ends at 249 - 1 = 248 whatever the font's height, so its last row is 247, just
        // above the frame's bottom row.
        const int BottomTop = SliderHeight - Metrics.height() - 1;
        FBottom = {2, BottomTop, 2 + Metrics.horizontalAdvance("-72"),
                   BottomTop + Metrics.height()};
    }

    // Asks for the topmost part first, so the first match wins: with the handle's top at 0, the
    // point (20, 0) is red although the frame runs there too.
    Part At(int X, int Y) const {
        if (X >= 20 && X <= 43 && Y >= FHandleTop && Y <= FHandleTop + 14) {
            const bool Edge = X == 20 || X == 43 || Y == FHandleTop || Y == FHandleTop + 14;
            return Edge ? Part::Red : Part::Yellow;
        }
        if (FZero.Contains(X, Y)) return Part::ZeroMark;
        if (FBottom.Contains(X, Y)) return Part::BottomMark;
        // The outline is hollow: between its lines, columns 31 and 32 count as face.
        const bool TrackOutline = ((X == 30 || X == 33) && Y >= 5 && Y <= 243) ||
                                  ((Y == 5 || Y == 243) && X >= 30 && X <= 33);
        const bool Frame = X == 0 || X == SliderWidth - 1 || Y == 0 || Y == SliderHeight - 1;
        return TrackOutline || Frame ? Part::Gray : Part::Face;
    }
    int BottomMarkLastRow() const { return FBottom.Bottom - 1; }

  private:
    int FHandleTop;
    TextCell FZero{};
    TextCell FBottom{};
};

class SliderPicture : public testing::TestWithParam<int> {};

TEST_P(SliderPicture, HasExactlyItsLinesAndMarks) {
    const int HandleTop = GetParam();
    ManualClock Clock;
    TPanel Parent(nullptr);
    Parent.SetColor(ParentFace);
    auto* Slider = new SliderProbe(&Parent);
    Slider->SetParent(&Parent);
    Slider->SetBounds(0, 0, SliderWidth, SliderHeight);
    // Pressing at the handle's middle row would leave it there: press and tick it down instead.
    Slider->MouseDown(mbLeft, {ssLeft}, 10, HandleTop + 7);
    // Ticks sooner than 120 ms after the press would not move the handle. One advance is enough,
    // because a tick moves a fixed step however much time has passed: for 117 the handle goes 1,
    // 16, 31 and so on to 106, then 117. For 0 it is already there and the loop does not run.
    Clock.Advance(120);
    while (Slider->HandleTop() != HandleTop) Slider->TimerTick();

    TBitmap Bitmap;
    Bitmap.SetSize(SliderWidth, SliderHeight);
    Slider->PaintTo(Bitmap.Canvas());

    const Picture Expected(HandleTop);
    EXPECT_EQ(Expected.BottomMarkLastRow(), 247);
    int ZeroInk = 0;
    int BottomInk = 0;
    for (int Y = 0; Y < SliderHeight; ++Y)
        for (int X = 0; X < SliderWidth; ++X) {
            const TColor Pixel = Bitmap.Pixel(X, Y);
            switch (Expected.At(X, Y)) {
                case Part::Face:
                    // ASSERT stops at the first wrong pixel; EXPECT could report thousands, as the
                    // picture has 49 * 249 of them.
                    ASSERT_EQ(Pixel, ParentFace) << "at " << X << ", " << Y;
                    break;
                case Part::Gray:
                    ASSERT_EQ(Pixel, clGray) << "at " << X << ", " << Y;
                    break;
                case Part::Red:
                    ASSERT_EQ(Pixel, clRed) << "at " << X << ", " << Y;
                    break;
                case Part::Yellow:
                    ASSERT_EQ(Pixel, clYellow) << "at " << X << ", " << Y;
                    break;
                case Part::ZeroMark:
                    ZeroInk += Pixel != ParentFace;
                    break;
                case Part::BottomMark:
                    BottomInk += Pixel != ParentFace;
                    break;
            }
        }
    EXPECT_GT(ZeroInk, 3);
    EXPECT_GT(BottomInk, 6);
}

// The highest row, the middle one and the lowest, 249 - 15 = 234.
INSTANTIATE_TEST_SUITE_P(HandleTops, SliderPicture, testing::Values(0, 117, 234));

TEST(SliderPictureShort, TenPixelSliderPaintsAndTicks) {
    ManualClock Clock;
    auto Slider = std::make_unique<SliderProbe>(nullptr);
    Slider->SetBounds(0, 0, SliderWidth, 10);
    // Row 3 asks for a top of 0, but the height limits it to 10 - 15 = -5, so the target lies
    // above the slider.
    Slider->MouseDown(mbLeft, {ssLeft}, 10, 3);
    Clock.Advance(1000);
    // More ticks than the few pixels need; the surplus ones must leave the handle at rest.
    for (int Tick = 0; Tick < 10; ++Tick) Slider->TimerTick();

    TBitmap Bitmap;
    Bitmap.SetSize(SliderWidth, 10);
    Slider->PaintTo(Bitmap.Canvas());

    EXPECT_EQ(Slider->HandleTop(), -5);
    EXPECT_EQ(Bitmap.Pixel(20, 9), clRed);  // the handle's bottom row, as far down as it goes
    EXPECT_EQ(Bitmap.Pixel(0, 0), clGray);
}

}  // namespace
