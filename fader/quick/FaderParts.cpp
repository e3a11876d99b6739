/*
 * Paints the Qt Quick fader's default background and handle through the shared picture functions,
 * and turns a QML property's change signal into a call of a stored function.
 */
#include "FaderParts.h"

#include <QGuiApplication>
#include <QPainter>

namespace fader {

FaderBackground::FaderBackground(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void FaderBackground::setMarks(const FaderMarks& marks) {
    // Equal marks stop here, so placeParts can pass them at each step of the handle without a
    // repaint.
    if (marks.top == m_marks.top && marks.bottom == m_marks.bottom &&
        marks.ceilingOffset == m_marks.ceilingOffset && marks.orientation == m_marks.orientation &&
        marks.mirrored == m_marks.mirrored)
        return;
    m_marks = marks;
    update();
}

void FaderBackground::paint(QPainter* painter) {
    PaintFaderBackground(*painter, WholePixels(size()), QGuiApplication::palette(), m_marks);
}

FaderHandle::FaderHandle(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void FaderHandle::paint(QPainter* painter) {
    PaintFaderHandle(*painter, QRect(QPoint(0, 0), WholePixels(size())));
}

PropertyWatch::PropertyWatch(QQmlProperty property, std::function<void()> changed, QObject* parent)
    : QObject(parent), m_property(std::move(property)), m_changed(std::move(changed)) {
    // The slot is found by its name at run time, so notified must remain a slot.
    m_property.connectNotifySignal(this, SLOT(notified()));
}

void PropertyWatch::notified() {
    m_changed();
}

}  // namespace fader
