#include "QtCanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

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
    const QColor PenColor = Resolve(Pen.Color);
    if (Width <= 2 || Height <= 2) {
        // Nothing inside: the outline covers it all.
        FPainter.fillRect(QRect(X1, Y1, Width, Height), PenColor);
        return;
    }
    // A cosmetic pen outlines a QRect one pixel beyond its width and height.
    FPainter.setPen(QPen(PenColor, 0));
    FPainter.setBrush(Resolve(Brush.Color));
    FPainter.drawRect(QRect(X1, Y1, Width - 1, Height - 1));
}

void QtCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FPainter.isActive()) return;
    const QFontMetrics Metrics = UseFont();
    X = WithinReach(X);
    Y = WithinReach(Y);
    const QString String = QString::fromStdString(Text);
    FPainter.fillRect(QRect(X, Y, Metrics.horizontalAdvance(String), Metrics.height()),
                      Resolve(Brush.Color));
    FPainter.setPen(Resolve(Font.Color));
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
    FPainter.setPen(Resolve(Font.Color));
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
