#include "fader/FaderWidget.h"

#include "FaderPicture.h"
#include "MotionDriver.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <algorithm>

namespace fader {

namespace {

// What assistive technology hears of a fader: a slider with a name and its level.
class FaderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit FaderAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Volume");
        if (kind == QAccessible::Value) return QString::number(fader().value(), 'f', 1);
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return fader().value(); }
    // The level follows the hand on the fader, at the rate the motion allows; nothing else
    // sets it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return std::max(fader().from(), fader().to()); }
    QVariant minimumValue() const override { return std::min(fader().from(), fader().to()); }
    QVariant minimumStepSize() const override { return 0; }

  private:
    const FaderWidget& fader() const { return *static_cast<const FaderWidget*>(widget()); }
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String("fader::FaderWidget") && object->isWidgetType())
        return new FaderAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

FaderWidget::FaderWidget(QWidget* parent) : QWidget(parent), m_driver(new MotionDriver(this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_driver->setHeight(height());
    connect(m_driver, &MotionDriver::moved, this, [this] {
        update();
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
        emit moved();
    });
    connect(m_driver, &MotionDriver::rangeChanged, this, [this] {
        update();
        emit rangeChanged();
    });
    connect(m_driver, &MotionDriver::targetChanged, this, &FaderWidget::targetChanged);
    connect(m_driver, &MotionDriver::pressedChanged, this, &FaderWidget::pressedChanged);
    connect(m_driver, &MotionDriver::profileChanged, this, &FaderWidget::profileChanged);
}

FaderWidget::~FaderWidget() = default;

int FaderWidget::handleTop() const {
    return m_driver->motion().handleTop();
}
int FaderWidget::targetTop() const {
    return m_driver->motion().targetTop();
}
bool FaderWidget::isPressed() const {
    return m_driver->isPressed();
}
double FaderWidget::position() const {
    return m_driver->position();
}
double FaderWidget::value() const {
    return m_driver->value();
}
double FaderWidget::from() const {
    return m_driver->from();
}
void FaderWidget::setFrom(double from) {
    m_driver->setFrom(from);
}
double FaderWidget::to() const {
    return m_driver->to();
}
void FaderWidget::setTo(double to) {
    m_driver->setTo(to);
}
int FaderWidget::holdOff() const {
    return static_cast<int>(m_driver->motion().profile().holdOffMs);
}
void FaderWidget::setHoldOff(int milliseconds) {
    m_driver->setHoldOff(milliseconds);
}
int FaderWidget::slowPhase() const {
    return static_cast<int>(m_driver->motion().profile().slowPhaseMs);
}
void FaderWidget::setSlowPhase(int milliseconds) {
    m_driver->setSlowPhase(milliseconds);
}
int FaderWidget::slowUpStep() const {
    return m_driver->motion().profile().slowUpStep;
}
void FaderWidget::setSlowUpStep(int pixels) {
    m_driver->setSlowUpStep(pixels);
}
int FaderWidget::fastUpStep() const {
    return m_driver->motion().profile().fastUpStep;
}
void FaderWidget::setFastUpStep(int pixels) {
    m_driver->setFastUpStep(pixels);
}
int FaderWidget::downStep() const {
    return m_driver->motion().profile().downStep;
}
void FaderWidget::setDownStep(int pixels) {
    m_driver->setDownStep(pixels);
}
int FaderWidget::tickInterval() const {
    return m_driver->tickInterval();
}
void FaderWidget::setTickInterval(int milliseconds) {
    m_driver->setTickInterval(milliseconds);
}
void FaderWidget::setClock(std::function<std::uint32_t()> clock) {
    m_driver->setClock(std::move(clock));
}
bool FaderWidget::isTicking() const {
    return m_driver->isTicking();
}

QSize FaderWidget::sizeHint() const {
    return {49, 249};
}

void FaderWidget::mousePressEvent(QMouseEvent* event) {
    m_driver->press(event->position().y());
}

void FaderWidget::mouseMoveEvent(QMouseEvent* event) {
    // Qt keeps sending the pressed widget the moves until the buttons are up: a left press
    // captures, wherever the pointer goes.
    if (event->buttons() & Qt::LeftButton) m_driver->drag(event->position().y());
}

void FaderWidget::mouseReleaseEvent(QMouseEvent*) {
    m_driver->release();
}

bool FaderWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            // Qt gives each widget the fingers that came down on it; the first of them drives.
            const auto* touch = static_cast<QTouchEvent*>(event);
            const QEventPoint& point = touch->points().first();
            if (point.state() == QEventPoint::Pressed)
                m_driver->press(point.position().y());
            else if (point.state() == QEventPoint::Released)
                m_driver->release();
            else
                m_driver->drag(point.position().y());
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            m_driver->release();
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

void FaderWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_driver->setHeight(height());
}

void FaderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFaderBackground(painter, size(), palette(), from(), to());
    PaintFaderHandle(painter, QRect(20, handleTop(), width() - 25, Motion::handleHeight));
}

}  // namespace fader
