#include "FaderParts.h"

#include <QGuiApplication>
#include <QPainter>

#include "FaderPicture.h"

namespace fader {

FaderBackground::FaderBackground(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void FaderBackground::setFrom(double from) {
    if (from == m_from) return;
    m_from = from;
    update();
    emit marksChanged();
}

void FaderBackground::setTo(double to) {
    if (to == m_to) return;
    m_to = to;
    update();
    emit marksChanged();
}

void FaderBackground::paint(QPainter* painter) {
    PaintFaderBackground(*painter, size().toSize(), QGuiApplication::palette(), m_from, m_to);
}

FaderHandle::FaderHandle(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void FaderHandle::paint(QPainter* painter) {
    PaintFaderHandle(*painter, QRect(QPoint(0, 0), size().toSize()));
}

}  // namespace fader
