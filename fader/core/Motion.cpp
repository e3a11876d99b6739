#include "fader/Motion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fader {

namespace {

double Clamped(double position) {
    return std::clamp(position, 0.0, 1.0);
}

}  // namespace

Motion::Motion(Profile profile) {
    setProfile(profile);
}

void Motion::setProfile(const Profile& profile) {
    if (const std::string problem = ProblemWith(profile); !problem.empty())
        throw std::invalid_argument("fader::Profile: " + problem);
    m_profile = profile;
}

void Motion::setTickInterval(std::uint32_t milliseconds) {
    m_tickIntervalMs = std::max<std::uint32_t>(milliseconds, 1);
}

Phase Motion::phase() const {
    if (!isTravelling()) return Phase::Resting;
    return PhaseOfTravel(m_travelMs, m_target < m_position, m_profile.holdOffMs,
                         m_profile.slowPhaseMs);
}

void Motion::setCeiling(double ceiling) {
    if (std::isnan(ceiling)) throw std::invalid_argument("fader::Motion: the ceiling is NaN");
    m_ceiling = Clamped(ceiling);
    m_target = std::min(m_target, touchTarget(m_target));
}

double Motion::touchTarget(double wanted) const {
    // Above the ceiling only where code put the fader: from there a touch can only lower it.
    const double highest = std::max(m_ceiling, m_position);
    return std::clamp(std::isnan(wanted) ? m_position : wanted, 0.0, highest);
}

void Motion::setPosition(double position) {
    if (std::isnan(position)) throw std::invalid_argument("fader::Motion: the position is NaN");
    if (isInUsersHands()) {
        m_pending = Clamped(position);
        return;
    }
    m_position = m_target = Clamped(position);
}

void Motion::startTravel(double target, std::uint32_t nowMs) {
    m_target = touchTarget(target);
    m_lastMs = nowMs;
    m_travelMs = 0;
}

void Motion::press(double target, std::uint32_t nowMs) {
    m_held = true;
    m_seeking = false;
    startTravel(target, nowMs);
}

void Motion::drag(double target) {
    if (m_held) m_target = touchTarget(target);
}

void Motion::seek(double target, std::uint32_t nowMs) {
    if (m_held) return;
    m_seeking = true;
    startTravel(target, nowMs);
    arrive();
}

void Motion::release() {
    m_held = false;
    m_seeking = false;
    m_target = m_position;
    if (m_pending) {
        m_position = m_target = *m_pending;
        m_pending.reset();
    }
}

void Motion::arrive() {
    if (m_seeking && !isTravelling()) release();
}

bool Motion::advance(std::uint32_t nowMs) {
    // In wrapping arithmetic, read as signed: a counter that went back passes no time.
    const auto delta = static_cast<std::int32_t>(nowMs - m_lastMs);
    m_lastMs = nowMs;
    if (!isTravelling() || delta <= 0) return false;
    const std::uint64_t before = m_travelMs;
    m_travelMs += static_cast<std::uint64_t>(delta);
    // What counts is the time after the hold-off, and no more than one tick's worth of it.
    const std::uint64_t end = m_travelMs;
    const std::uint64_t start = std::max({before, std::uint64_t{m_profile.holdOffMs},
                                          end - std::min<std::uint64_t>(end, m_tickIntervalMs)});
    if (end <= start) return false;
    const double seconds = static_cast<double>(end - start) / 1000;
    if (m_target < m_position) {
        m_position = std::max(m_target, m_position - m_profile.downRate * seconds);
    } else {
        const std::uint64_t slowEnd = std::clamp<std::uint64_t>(m_profile.slowPhaseMs, start, end);
        const double travel = m_profile.slowUpRate * static_cast<double>(slowEnd - start) / 1000 +
                              m_profile.fastUpRate * static_cast<double>(end - slowEnd) / 1000;
        m_position = std::min(m_target, m_position + travel);
    }
    arrive();
    return true;
}

}  // namespace fader
