#include "MotionDriver.h"

#include <QElapsedTimer>
#include <QTimer>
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

}  // namespace

MotionDriver::MotionDriver(QObject* parent)
    : QObject(parent), m_clock(MonotonicMilliseconds), m_timer(new QTimer(this)) {
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(15);
    connect(m_timer, &QTimer::timeout, this, &MotionDriver::tick);
}

double MotionDriver::position() const {
    const int lowest = m_motion.lowestTop();
    if (lowest <= 0) return 0;
    return std::clamp(static_cast<double>(m_motion.handleTop()) / lowest, 0.0, 1.0);
}

void MotionDriver::setFrom(double from) {
    if (from == m_from) return;
    m_from = from;
    emit rangeChanged();
}

void MotionDriver::setTo(double to) {
    if (to == m_to) return;
    m_to = to;
    emit rangeChanged();
}

void MotionDriver::setHoldOff(int milliseconds) {
    const auto ms = static_cast<std::uint32_t>(std::max(milliseconds, 0));
    changeProfile([ms](Profile& profile) { profile.holdOffMs = ms; });
}

void MotionDriver::setSlowPhase(int milliseconds) {
    const auto ms = static_cast<std::uint32_t>(std::max(milliseconds, 0));
    changeProfile([ms](Profile& profile) { profile.slowPhaseMs = ms; });
}

void MotionDriver::setSlowUpStep(int pixels) {
    changeProfile([pixels](Profile& profile) { profile.slowUpStep = std::max(pixels, 1); });
}

void MotionDriver::setFastUpStep(int pixels) {
    changeProfile([pixels](Profile& profile) { profile.fastUpStep = std::max(pixels, 1); });
}

void MotionDriver::setDownStep(int pixels) {
    changeProfile([pixels](Profile& profile) { profile.downStep = std::max(pixels, 1); });
}

void MotionDriver::changeProfile(const std::function<void(Profile&)>& change) {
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

int MotionDriver::tickInterval() const {
    return m_timer->interval();
}

void MotionDriver::setTickInterval(int milliseconds) {
    milliseconds = std::max(milliseconds, 1);
    if (milliseconds == m_timer->interval()) return;
    m_timer->setInterval(milliseconds);
    emit profileChanged();
}

void MotionDriver::setClock(std::function<std::uint32_t()> clock) {
    m_clock = clock ? std::move(clock) : MonotonicMilliseconds;
}

bool MotionDriver::isTicking() const {
    return m_timer->isActive();
}

void MotionDriver::setHeight(int height) {
    m_motion.setHeight(height);
}

void MotionDriver::settle(int handleBefore, int targetBefore) {
    if (m_motion.handleTop() != m_motion.targetTop())
        m_timer->start();
    else
        m_timer->stop();
    if (m_motion.targetTop() != targetBefore) emit targetChanged();
    if (m_motion.handleTop() != handleBefore) emit moved();
}

void MotionDriver::press(double y) {
    const int handle = m_motion.handleTop(), target = m_motion.targetTop();
    m_motion.press(RowOf(y), m_clock());
    if (!m_pressed) {
        m_pressed = true;
        emit pressedChanged();
    }
    settle(handle, target);
}

void MotionDriver::drag(double y) {
    const int handle = m_motion.handleTop(), target = m_motion.targetTop();
    m_motion.drag(RowOf(y));
    settle(handle, target);
}

void MotionDriver::release() {
    const int handle = m_motion.handleTop(), target = m_motion.targetTop();
    m_motion.release();
    if (m_pressed) {
        m_pressed = false;
        emit pressedChanged();
    }
    settle(handle, target);
}

void MotionDriver::tick() {
    const int handle = m_motion.handleTop(), target = m_motion.targetTop();
    m_motion.tick(m_clock());
    settle(handle, target);
}

}  // namespace fader
