#include "fader/FaderItem.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include "MotionDriver.h"

namespace fader {

FaderItem::FaderItem(QQuickItem* parent) : QQuickItem(parent), m_driver(new MotionDriver(this)) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    setAcceptTouchEvents(true);
    connect(m_driver, &MotionDriver::moved, this, [this] {
        placeParts();
        emit moved();
    });
    connect(m_driver, &MotionDriver::targetChanged, this, &FaderItem::targetChanged);
    connect(m_driver, &MotionDriver::pressedChanged, this, &FaderItem::pressedChanged);
    connect(m_driver, &MotionDriver::rangeChanged, this, &FaderItem::rangeChanged);
    connect(m_driver, &MotionDriver::profileChanged, this, &FaderItem::profileChanged);
}

FaderItem::~FaderItem() = default;

int FaderItem::handleTop() const {
    return m_driver->motion().handleTop();
}
int FaderItem::targetTop() const {
    return m_driver->motion().targetTop();
}
bool FaderItem::isPressed() const {
    return m_driver->isPressed();
}
double FaderItem::position() const {
    return m_driver->position();
}
double FaderItem::value() const {
    return m_driver->value();
}
double FaderItem::from() const {
    return m_driver->from();
}
void FaderItem::setFrom(double from) {
    m_driver->setFrom(from);
}
double FaderItem::to() const {
    return m_driver->to();
}
void FaderItem::setTo(double to) {
    m_driver->setTo(to);
}
int FaderItem::holdOff() const {
    return static_cast<int>(m_driver->motion().profile().holdOffMs);
}
void FaderItem::setHoldOff(int milliseconds) {
    m_driver->setHoldOff(milliseconds);
}
int FaderItem::slowPhase() const {
    return static_cast<int>(m_driver->motion().profile().slowPhaseMs);
}
void FaderItem::setSlowPhase(int milliseconds) {
    m_driver->setSlowPhase(milliseconds);
}
int FaderItem::slowUpStep() const {
    return m_driver->motion().profile().slowUpStep;
}
void FaderItem::setSlowUpStep(int pixels) {
    m_driver->setSlowUpStep(pixels);
}
int FaderItem::fastUpStep() const {
    return m_driver->motion().profile().fastUpStep;
}
void FaderItem::setFastUpStep(int pixels) {
    m_driver->setFastUpStep(pixels);
}
int FaderItem::downStep() const {
    return m_driver->motion().profile().downStep;
}
void FaderItem::setDownStep(int pixels) {
    m_driver->setDownStep(pixels);
}
int FaderItem::tickInterval() const {
    return m_driver->tickInterval();
}
void FaderItem::setTickInterval(int milliseconds) {
    m_driver->setTickInterval(milliseconds);
}
void FaderItem::setClock(std::function<std::uint32_t()> clock) {
    m_driver->setClock(std::move(clock));
}
bool FaderItem::isTicking() const {
    return m_driver->isTicking();
}

void FaderItem::replacePart(QPointer<QQuickItem>& Part, QQuickItem* Replacement) {
    if (Part == Replacement) return;
    if (Part) {
        Part->setParentItem(nullptr);
        if (Part->parent() == this) Part->deleteLater();
    }
    Part = Replacement;
    if (Part) Part->setParentItem(this);
    placeParts();
}

void FaderItem::setBackground(QQuickItem* background) {
    if (m_background == background) return;
    replacePart(m_background, background);
    if (m_background) m_background->setZ(-1);
    emit backgroundChanged();
}

void FaderItem::setHandle(QQuickItem* handle) {
    if (m_handle == handle) return;
    replacePart(m_handle, handle);
    emit handleChanged();
}

void FaderItem::placeParts() {
    if (m_background) {
        m_background->setPosition({0, 0});
        m_background->setSize(size());
    }
    if (m_handle) m_handle->setY(handleTop());
}

void FaderItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_driver->setHeight(static_cast<int>(height()));
    placeParts();
}

void FaderItem::mousePressEvent(QMouseEvent* event) {
    m_driver->press(event->position().y());
    event->accept();
}

void FaderItem::mouseMoveEvent(QMouseEvent* event) {
    // The pressed item keeps the mouse until the buttons are up: a left press captures,
    // wherever the pointer goes.
    if (event->buttons() & Qt::LeftButton) m_driver->drag(event->position().y());
}

void FaderItem::mouseReleaseEvent(QMouseEvent*) {
    m_driver->release();
}

void FaderItem::mouseUngrabEvent() {
    // Someone else took the pointer, as a flickable parent does: the hand is off the fader.
    if (m_driver->isPressed() && m_finger < 0) m_driver->release();
}

void FaderItem::touchEvent(QTouchEvent* event) {
    // The first finger that comes down on the fader drives it, and only that one is taken: the
    // event may hold fingers of other faders too.
    for (qsizetype index = 0; index < event->pointCount(); ++index) {
        QEventPoint& point = event->point(index);
        bool ours = point.id() == m_finger;
        if (m_finger < 0 && point.state() == QEventPoint::Pressed && contains(point.position())) {
            m_finger = point.id();
            ours = true;
            m_driver->press(point.position().y());
        } else if (ours && point.state() == QEventPoint::Released) {
            m_finger = -1;
            m_driver->release();
        } else if (ours && point.state() == QEventPoint::Updated) {
            m_driver->drag(point.position().y());
        }
        point.setAccepted(ours);
    }
}

void FaderItem::touchUngrabEvent() {
    if (m_finger < 0) return;
    m_finger = -1;
    m_driver->release();
}

}  // namespace fader
