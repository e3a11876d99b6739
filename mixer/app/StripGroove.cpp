/*
 * Paints a strip's background from back to front: surround, rounded panel, focus ring, groove,
 * ceiling line. Each setter ignores the value it already has, and otherwise stores the new one,
 * asks for a repaint and signals, so a binding that repeats itself costs no painting.
 */
#include "StripGroove.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace mixer {

StripGroove::StripGroove(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // Every pixel its own, the corners in the colour around it: the renderer then paints
    // nothing behind it, and a frame's changed region stays as simple as the strips are.
    setOpaquePainting(true);
}

void StripGroove::setCeilingY(double y) {
    // NaN equals nothing, not even itself, so the first test alone would let it through on each
    // set.
    if (y == m_ceilingY || std::isnan(y)) return;
    m_ceilingY = y;
    update();
    Q_EMIT ceilingYChanged();
}

void StripGroove::setFocused(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    update();
    Q_EMIT focusedChanged();
}

void StripGroove::setSurround(const QColor& colour) {
    if (colour == m_surround) return;
    m_surround = colour;
    update();
    Q_EMIT surroundChanged();
}

void StripGroove::paint(QPainter* painter) {
    const QRectF whole(0, 0, width(), height());
    painter->fillRect(whole, m_surround);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x2a, 0x2d, 0x34));
    painter->drawRoundedRect(whole, 6, 6);
    if (m_focused) {
        constexpr double ring = 3;
        painter->setPen(QPen(QColor(0x4d, 0xa3, 0xff), ring));
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path: moved in by 1.5, the ring covers just the outer 3 pixels,
        // and a radius of 4.5 keeps its outer edge on the panel's 6.
        painter->drawRoundedRect(whole.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2),
                                 6 - ring / 2, 6 - ring / 2);
        painter->setPen(Qt::NoPen);
    }
    painter->setBrush(QColor(0x11, 0x13, 0x17));
    painter->drawRoundedRect(QRectF(width() / 2 - 2, 10, 4, std::max(0.0, height() - 20)), 2, 2);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(4, m_ceilingY, std::max(0.0, width() - 8), 2),
                      QColor(0xe0, 0x40, 0x40));
}

}  // namespace mixer
