#include "FaderPicture.h"

#include <QFontMetrics>
#include <QString>

namespace fader {

namespace {

void Outlined(QPainter& Painter, const QRect& Area, const QColor& Line, const QColor& Fill) {
    Painter.fillRect(Area, Line);
    if (Area.width() > 2 && Area.height() > 2) Painter.fillRect(Area.adjusted(1, 1, -1, -1), Fill);
}

}  // namespace

void PaintFaderBackground(QPainter& Painter, const QSize& Size, const QPalette& Palette,
                          double From, double To) {
    const QColor Face = Palette.color(QPalette::Window);
    const QColor Grey(128, 128, 128);
    Outlined(Painter, QRect(QPoint(0, 0), Size), Grey, Face);
    Outlined(Painter, QRect(QPoint(30, 5), QPoint(33, Size.height() - 6)), Grey, Face);
    const QFontMetrics Metrics = Painter.fontMetrics();
    Painter.setPen(Palette.color(QPalette::WindowText));
    Painter.drawText(2, 1 + Metrics.ascent(), QString::number(From));
    Painter.drawText(2, Size.height() - Metrics.height() - 1 + Metrics.ascent(),
                     QString::number(To));
}

void PaintFaderHandle(QPainter& Painter, const QRect& Area) {
    Outlined(Painter, Area, Qt::red, Qt::yellow);
}

}  // namespace fader
