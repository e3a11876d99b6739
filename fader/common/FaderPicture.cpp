/*
 * Draws a fader from plain filled rectangles and two level texts, and works out the whole-pixel
 * sizes and places such a picture needs. The background and the handle are painted by separate
 * calls that share no state, and DefaultHandleArea gives a rectangle that PaintFaderHandle can
 * fill.
 */
#include "FaderPicture.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

namespace fader {

namespace {

// The fill goes over the line colour, one pixel in on each side; an area with a side of 2 or less
// has no inside and stays all line.
void Outlined(QPainter& Painter, const QRect& Area, const QColor& Line, const QColor& Fill) {
    Painter.fillRect(Area, Line);
    if (Area.width() > 2 && Area.height() > 2) Painter.fillRect(Area.adjusted(1, 1, -1, -1), Fill);
}

int Pixel(double Offset) {
    return static_cast<int>(std::lround(Offset));
}

}  // namespace

// Four significant digits with a plus sign for gains: 10 gives "+10", 0 gives "0".
QString LevelText(double Level) {
    if (std::isinf(Level)) return Level < 0 ? QStringLiteral("-∞") : QStringLiteral("+∞");
    const QString Number = QString::number(Level, 'g', 4);
    return Level > 0 ? QLatin1Char('+') + Number : Number;
}

void PaintFaderBackground(QPainter& Painter, const QSize& Size, const QPalette& Palette,
                          const FaderMarks& Marks) {
    const QColor Face = Palette.color(QPalette::Window);
    const QColor Grey(128, 128, 128);
    Outlined(Painter, QRect(QPoint(0, 0), Size), Grey, Face);
    const QFontMetrics Metrics = Painter.fontMetrics();
    const QString Louder = LevelText(Marks.top), Quieter = LevelText(Marks.bottom);
    Painter.setPen(Palette.color(QPalette::WindowText));
    if (Marks.orientation == Qt::Vertical) {
        // A QRect made from two points includes both, so the track is 4 pixels wide, x 30 to 33,
        // and stops 5 pixels short of either end.
        Outlined(Painter, QRect(QPoint(30, 5), QPoint(33, Size.height() - 6)), Grey, Face);
        Painter.drawText(2, 1 + Metrics.ascent(), Louder);
        Painter.drawText(2, Size.height() - Metrics.height() - 1 + Metrics.ascent(), Quieter);
        if (Marks.ceilingOffset)
            Painter.fillRect(QRect(24, Pixel(*Marks.ceilingOffset) + 6, 16, 3), Qt::red);
        return;
    }
    Outlined(Painter, QRect(QPoint(5, 30), QPoint(Size.width() - 6, 33)), Grey, Face);
    const int Baseline = 1 + Metrics.ascent();
    const int Right = Size.width() - 2;
    Painter.drawText(2, Baseline, Marks.mirrored ? Louder : Quieter);
    const QString& AtRight = Marks.mirrored ? Quieter : Louder;
    Painter.drawText(Right - Metrics.horizontalAdvance(AtRight), Baseline, AtRight);
    if (Marks.ceilingOffset)
        Painter.fillRect(QRect(Pixel(*Marks.ceilingOffset) + 6, 24, 3, 16), Qt::red);
}

void PaintFaderHandle(QPainter& Painter, const QRect& Area) {
    Outlined(Painter, Area, Qt::red, Qt::yellow);
}

QSize WholePixels(const QSizeF& Size) {
    // QPainter's own limit on a side is far below the int range.
    static constexpr double Most = 1 << 24;
    // NaN is tested first because clamp would let it through, and the clamp comes before the cast
    // because converting a double outside the int range is undefined.
    const auto Whole = [](double Side) {
        return std::isnan(Side) ? 0 : static_cast<int>(std::clamp(std::round(Side), 0.0, Most));
    };
    return {Whole(Size.width()), Whole(Size.height())};
}

QRect DefaultHandleArea(const QSize& Size, double Offset, int HandleLength,
                        Qt::Orientation Orientation) {
    // Starting at 20 and 25 narrower than the fader, the handle leaves 5 pixels free beyond it: a
    // width of 60 gives x 20 to 54.
    if (Orientation == Qt::Vertical) return {20, Pixel(Offset), Size.width() - 25, HandleLength};
    return {Pixel(Offset), 20, HandleLength, Size.height() - 25};
}

}  // namespace fader
