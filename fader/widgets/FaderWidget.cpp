#include "fader/FaderWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fader {

namespace {

// The pixel row holding a position Qt gives as a double, clamped into the int range.
int RowOf(double y) {
    if (std::isnan(y)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::floor(y), lowest, highest));
}

std::uint32_t MonotonicMilliseconds() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<std::uint32_t>(started.elapsed());
}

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

FaderWidget::FaderWidget(QWidget* parent)
    : QWidget(parent), m_clock(MonotonicMilliseconds), m_timer(new QTimer(this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(m_tickInterval);
    connect(m_timer, &QTimer::timeout, this, &FaderWidget::tick);
    m_motion.setHeight(height());
}

FaderWidget::~FaderWidget() = default;

int FaderWidget::handleTop() const {
    return m_motion.handleTop();
}

int FaderWidget::targetTop() const {
    return m_motion.targetTop();
}

double FaderWidget::position() const {
    const int lowest = m_motion.lowestTop();
    return lowest > 0 ? std::clamp(static_cast<double>(handleTop()) / lowest, 0.0, 1.0) : 0.0;
}

double FaderWidget::value() const {
    return m_from + (m_to - m_from) * position();
}

void FaderWidget::setFrom(double from) {
    if (from == m_from) return;
    m_from = from;
    update();
    emit rangeChanged();
}

void FaderWidget::setTo(double to) {
    if (to == m_to) return;
    m_to = to;
    update();
    emit rangeChanged();
}

int FaderWidget::holdOff() const {
    return static_cast<int>(
        std::min<std::uint32_t>(m_motion.profile().holdOffMs, std::numeric_limits<int>::max()));
}
void FaderWidget::setHoldOff(int milliseconds) {
    changeProfile(
        [=](Profile& p) { p.holdOffMs = static_cast<std::uint32_t>(std::max(milliseconds, 0)); });
}
int FaderWidget::slowPhase() const {
    return static_cast<int>(
        std::min<std::uint32_t>(m_motion.profile().slowPhaseMs, std::numeric_limits<int>::max()));
}
void FaderWidget::setSlowPhase(int milliseconds) {
    changeProfile(
        [=](Profile& p) { p.slowPhaseMs = static_cast<std::uint32_t>(std::max(milliseconds, 0)); });
}
int FaderWidget::slowUpStep() const {
    return m_motion.profile().slowUpStep;
}
void FaderWidget::setSlowUpStep(int pixels) {
    changeProfile([=](Profile& p) { p.slowUpStep = std::max(pixels, 1); });
}
int FaderWidget::fastUpStep() const {
    return m_motion.profile().fastUpStep;
}
void FaderWidget::setFastUpStep(int pixels) {
    changeProfile([=](Profile& p) { p.fastUpStep = std::max(pixels, 1); });
}
int FaderWidget::downStep() const {
    return m_motion.profile().downStep;
}
void FaderWidget::setDownStep(int pixels) {
    changeProfile([=](Profile& p) { p.downStep = std::max(pixels, 1); });
}

void FaderWidget::setTickInterval(int milliseconds) {
    milliseconds = std::max(milliseconds, 1);
    if (milliseconds == m_tickInterval) return;
    m_tickInterval = milliseconds;
    m_timer->setInterval(milliseconds);
    emit profileChanged();
}

void FaderWidget::changeProfile(const std::function<void(Profile&)>& change) {
    Profile profile = m_motion.profile();
    change(profile);
    const Profile& now = m_motion.profile();
    if (profile.holdOffMs == now.holdOffMs && profile.slowPhaseMs == now.slowPhaseMs &&
        profile.slowUpStep == now.slowUpStep && profile.fastUpStep == now.fastUpStep &&
        profile.downStep == now.downStep)
        return;
    m_motion.setProfile(profile);
    emit profileChanged();
}

void FaderWidget::setClock(std::function<std::uint32_t()> clock) {
    m_clock = clock ? std::move(clock) : MonotonicMilliseconds;
}

bool FaderWidget::isTicking() const {
    return m_timer->isActive();
}

QSize FaderWidget::sizeHint() const {
    return {49, 249};
}

void FaderWidget::settle(int handleBefore, int targetBefore) {
    if (m_motion.handleTop() != m_motion.targetTop())
        m_timer->start();
    else
        m_timer->stop();
    if (m_motion.targetTop() != targetBefore) emit targetChanged();
    if (m_motion.handleTop() != handleBefore) {
        update();
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
        emit moved();
    }
}

void FaderWidget::press(double y) {
    const int handle = handleTop(), target = targetTop();
    m_motion.press(RowOf(y), m_clock());
    if (!m_pressed) {
        m_pressed = true;
        emit pressedChanged();
    }
    settle(handle, target);
}

void FaderWidget::drag(double y) {
    const int handle = handleTop(), target = targetTop();
    m_motion.drag(RowOf(y));
    settle(handle, target);
}

void FaderWidget::release() {
    const int handle = handleTop(), target = targetTop();
    m_motion.release();
    if (m_pressed) {
        m_pressed = false;
        emit pressedChanged();
    }
    settle(handle, target);
}

void FaderWidget::tick() {
    const int handle = handleTop(), target = targetTop();
    m_motion.tick(m_clock());
    settle(handle, target);
}

void FaderWidget::mousePressEvent(QMouseEvent* event) {
    press(event->position().y());
}

void FaderWidget::mouseMoveEvent(QMouseEvent* event) {
    // Qt keeps sending the pressed widget the moves until the buttons are up: a left press
    // captures, wherever the pointer goes.
    if (event->buttons() & Qt::LeftButton) drag(event->position().y());
}

void FaderWidget::mouseReleaseEvent(QMouseEvent*) {
    release();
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
                press(point.position().y());
            else if (point.state() == QEventPoint::Released)
                release();
            else
                drag(point.position().y());
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            release();
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

void FaderWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_motion.setHeight(height());
}

void FaderWidget::paintEvent(QPaintEvent*) {
    // The demonstration's picture, in filled areas so that every line keeps a device pixel on a
    // screen scaled by a fraction: a grey frame and track, the marks, a red-outlined yellow
    // handle.
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Window);
    const auto outlined = [&painter](const QRect& area, const QColor& line, const QColor& fill) {
        painter.fillRect(area, line);
        if (area.width() > 2 && area.height() > 2)
            painter.fillRect(area.adjusted(1, 1, -1, -1), fill);
    };
    const QColor grey(128, 128, 128);
    outlined(rect(), grey, face);
    outlined(QRect(QPoint(30, 5), QPoint(33, height() - 6)), grey, face);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(palette().color(QPalette::WindowText));
    const QString top = QString::number(m_from), bottom = QString::number(m_to);
    painter.drawText(2, 1 + metrics.ascent(), top);
    painter.drawText(2, height() - metrics.height() - 1 + metrics.ascent(), bottom);
    outlined(QRect(20, handleTop(), width() - 25, Motion::handleHeight), Qt::red, Qt::yellow);
}

}  // namespace fader
