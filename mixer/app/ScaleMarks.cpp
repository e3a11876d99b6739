/*
 * Paints short texts at given heights, right-aligned, and one more in bold red with a tick at the
 * right edge for the ceiling. The setters drop values that change nothing, then ask for a repaint
 * and signal; paint() draws the marks first, so the ceiling lies over them.
 */
#include "ScaleMarks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace mixer {

namespace {

// Keeps the last 4 pixels free of text; the ceiling's tick takes 3 of them.
constexpr double rightMargin = 4;

// Words right-aligned at the margin, centred on the height At, as a line of text stands.
void Centred(QPainter& painter, double width, double at, const QString& text) {
    const double line = QFontMetricsF(painter.font()).height();
    painter.drawText(QRectF(0, at - line / 2, width - rightMargin, line),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

ScaleMarks::ScaleMarks(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ScaleMarks::setMarks(const QVariantList& marks) {
    if (marks == m_marks) return;
    m_marks = marks;
    update();
    Q_EMIT marksChanged();
}

void ScaleMarks::setCeilingAt(double at) {
    if (at == m_ceilingAt || std::isnan(at)) return;
    m_ceilingAt = at;
    update();
    Q_EMIT ceilingChanged();
}

void ScaleMarks::setCeilingText(const QString& text) {
    if (text == m_ceilingText) return;
    m_ceilingText = text;
    update();
    Q_EMIT ceilingChanged();
}

void ScaleMarks::setTextSize(int pixels) {
    // QFont takes no pixel size of zero or less.
    if (pixels == m_textSize || pixels <= 0) return;
    m_textSize = pixels;
    update();
    Q_EMIT textSizeChanged();
}

void ScaleMarks::paint(QPainter* painter) {
    QFont font = painter->font();
    font.setPixelSize(m_textSize);
    painter->setFont(font);
    painter->setPen(QColor(0x8a, 0x90, 0xa0));
    for (const QVariant& mark : m_marks) {
        // An entry that is no map comes out empty: no text, so nothing is drawn.
        const QVariantMap place = mark.toMap();
        Centred(*painter, width(), place.value(QStringLiteral("at")).toDouble(),
                place.value(QStringLiteral("text")).toString());
    }
    if (m_ceilingText.isEmpty()) return;
    // The painter holds its own copy of the font, so the bold one has to be set again.
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(0xff, 0x60, 0x60));
    Centred(*painter, width(), m_ceilingAt, m_ceilingText);
    painter->fillRect(QRectF(width() - 3, m_ceilingAt - 1, 3, 2), QColor(0xe0, 0x40, 0x40));
}

}  // namespace mixer
