/*
 * Paints a peak meter from images made ahead, so that a new level needs no antialiased drawing.
 * The setters keep a level, ask for a repaint and signal the change; paint() has drawParts()
 * remake the images when the size or the pixel ratio differs, then lays the parts over each other.
 * Marks, bar and held line all get their place from heightOf(), so they agree on one scale.
 */
#include "PeakMeterPicture.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace mixer {

namespace {

// The scale ends at 0, so -lowest is also its length in dB.
constexpr double lowest = -60;
constexpr double loud = -6;  // from here up the bar warns
constexpr std::array<double, 3> marks{-40, -20, -6};

}  // namespace

PeakMeterPicture::PeakMeterPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PeakMeterPicture::setPeak(double dbfs) {
    // NaN equals nothing, itself included, so the comparison alone would let it through.
    if (dbfs == m_peak || std::isnan(dbfs)) return;
    m_peak = dbfs;
    update();
    Q_EMIT peakChanged();
}

void PeakMeterPicture::setHeld(double dbfs) {
    if (dbfs == m_held || std::isnan(dbfs)) return;
    m_held = dbfs;
    update();
    Q_EMIT heldChanged();
}

void PeakMeterPicture::setClipped(bool clipped) {
    if (clipped == m_clipped) return;
    m_clipped = clipped;
    update();
    Q_EMIT clippedChanged();
}

// At a height of 128 the travel is 120, the clip mark and a gap of 2 taken off: -20 gives 40/60 of
// it, 80. Levels off the scale stop at its ends.
double PeakMeterPicture::heightOf(double dbfs) const {
    const double travel = std::max(0.0, height() - clipHeight() - 2);
    return std::clamp((dbfs - lowest) / -lowest, 0.0, 1.0) * travel;
}

void PeakMeterPicture::drawParts(QSize size, qreal ratio) {
    const auto image = [&](QSize of) {
        QImage made(of * ratio, QImage::Format_ARGB32_Premultiplied);
        made.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, which would show outside the round corners.
        made.fill(Qt::transparent);
        return made;
    };
    const auto rounded = [](QImage& on, QColor colour) {
        QPainter painter(&on);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), on.deviceIndependentSize()), 2, 2);
    };
    m_scale = image(size);
    rounded(m_scale, QColor(0x11, 0x13, 0x17));
    {
        QPainter painter(&m_scale);
        for (const double mark : marks)
            painter.fillRect(QRectF(0, size.height() - heightOf(mark) - 1, size.width(), 1),
                             QColor(0x3a, 0x3e, 0x48));
    }
    m_bars = {image(size), image(size)};
    rounded(m_bars[0], QColor(0x3c, 0xc0, 0x60));
    rounded(m_bars[1], QColor(0xe0, 0xc0, 0x40));
    const QSize mark(size.width(), static_cast<int>(clipHeight()));
    m_clip = {image(mark), image(mark)};
    rounded(m_clip[0], QColor(0x2a, 0x2d, 0x34));
    rounded(m_clip[1], QColor(0xff, 0x30, 0x30));
}

void PeakMeterPicture::paint(QPainter* painter) {
    const QSize size(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height())));
    if (size.isEmpty()) return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Before the first paint m_scale is null and has no size, so the parts are made then too.
    if (m_scale.deviceIndependentSize().toSize() != size || m_scale.devicePixelRatio() != ratio)
        drawParts(size, ratio);
    painter->drawImage(QPointF(0, 0), m_scale);
    // The bar is the foot of a whole one: its corners below are the meter's own.
    const double bar = heightOf(m_peak);
    if (bar > 0) {
        const QRectF shown(0, size.height() - bar, size.width(), bar);
        const QImage& whole = m_bars[m_peak > loud ? 1 : 0];
        // The source is counted in image pixels: with a height of 128, a bar of 80 and a ratio of
        // 2 it starts at 96 and is 160 high.
        painter->drawImage(shown, whole, QRectF(shown.topLeft() * ratio, shown.size() * ratio));
    }
    if (m_held > lowest)
        painter->fillRect(QRectF(0, size.height() - heightOf(m_held) - 1, size.width(), 2),
                          QColor(0xd0, 0xd4, 0xdc));
    painter->drawImage(QPointF(0, 0), m_clip[m_clipped ? 1 : 0]);
}

}  // namespace mixer
