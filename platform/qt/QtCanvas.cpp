#include "QtCanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

#include "Contrast.h"
#include "QtColors.h"
#include "QtFonts.h"
#include "QtText.h"
#include "TPicture.h"

namespace {

// Paint code may give any int. Coordinates past this reach lie off every surface Qt can have as
// surely as where they were, and the sizes between them stay well inside the int range.
constexpr int Reach = 1 << 26;

int WithinReach(int Coordinate) {
    return std::clamp(Coordinate, -Reach, Reach);
}

QRect Reachable(const TRect& Rect) {
    return QRect(QPoint(WithinReach(Rect.Left), WithinReach(Rect.Top)),
                 QPoint(WithinReach(Rect.Right) - 1, WithinReach(Rect.Bottom) - 1));
}

}  // namespace

QtCanvas::QtCanvas(QPainter& Painter, const QPalette& Palette)
    : FPainter(Painter), FPalette(Palette) {}

QColor QtCanvas::Resolve(TColor Color) const {
    return ToQColor(Color, FPalette);
}

QColor QtCanvas::TextColor() const {
    const QColor Text = Resolve(Font.Color);
    // Text that follows the palette, on a background the program fixed: a dark palette's light
    // text would vanish on a white banner. Black or white, whichever reads better, instead.
    if (!IsSystemColor(Font.Color) || IsSystemColor(Brush.Color)) return Text;
    constexpr double Readable = 4.5;
    if (ContrastRatio(FromQColor(Text), Brush.Color) >= Readable) return Text;
    return ContrastRatio(clBlack, Brush.Color) >= ContrastRatio(clWhite, Brush.Color) ? Qt::black
                                                                                      : Qt::white;
}

QFontMetrics QtCanvas::UseFont() {
    const QFont Converted = ToQFont(Font);
    if (FPainter.isActive()) FPainter.setFont(Converted);
    return QFontMetrics(Converted);
}

void QtCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 < X1) std::swap(X1, X2);
    if (Y2 < Y1) std::swap(Y1, Y2);
    X1 = WithinReach(X1);
    X2 = WithinReach(X2);
    Y1 = WithinReach(Y1);
    Y2 = WithinReach(Y2);
    const int Width = X2 - X1;
    const int Height = Y2 - Y1;
    if (Width == 0 || Height == 0 || !FPainter.isActive()) return;
    // Filled areas, not a pen's lines: on a screen scaled by a fraction, each edge of an area
    // falls on a whole device pixel, so every one-pixel line keeps at least one device pixel,
    // where a pen's line and the fill beside it may round onto the same one.
    FPainter.fillRect(QRect(X1, Y1, Width, Height), Resolve(Pen.Color));
    if (Width > 2 && Height > 2)
        FPainter.fillRect(QRect(X1 + 1, Y1 + 1, Width - 2, Height - 2), Resolve(Brush.Color));
}

void QtCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FPainter.isActive()) return;
    const QFontMetrics Metrics = UseFont();
    X = WithinReach(X);
    Y = WithinReach(Y);
    const QString String = QString::fromStdString(Text);
    FPainter.fillRect(QRect(X, Y, Metrics.horizontalAdvance(String), Metrics.height()),
                      Resolve(Brush.Color));
    FPainter.setPen(TextColor());
    FPainter.drawText(X, Y + Metrics.ascent(), String);
}

int QtCanvas::TextHeight(const std::string&) {
    return UseFont().height();
}

void QtCanvas::FillRect(const TRect& Rect) {
    if (!FPainter.isActive()) return;
    FPainter.fillRect(Reachable(Rect), Resolve(Brush.Color));
}

void QtCanvas::TextInRect(const TRect& Rect, const std::string& Text, TTextWrap Wrap) {
    if (!FPainter.isActive()) return;
    UseFont();
    FPainter.setPen(TextColor());
    const QRect Area = Reachable(Rect);
    FPainter.save();
    FPainter.setClipRect(Area, Qt::IntersectClip);
    FPainter.drawText(Area, TextFlags(Wrap), ToDisplayText(Text));
    FPainter.restore();
}

void QtCanvas::Draw(int X, int Y, const TPicture& Picture) {
    if (!FPainter.isActive()) return;
    FPainter.drawImage(QPoint(WithinReach(X), WithinReach(Y)), Picture.Image());
}
