#include "mixer/PeakMeter.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr double fallPerSecond = 20;
constexpr std::chrono::milliseconds holdFor{1500};

double Fallen(double level, PeakMeter::Clock::duration since) {
    const double seconds = std::chrono::duration<double>(since).count();
    return std::max(PeakMeter::Floor, level - fallPerSecond * std::max(0.0, seconds));
}

}  // namespace

void PeakMeter::peak(double dbfs, Clock::time_point now) {
    // NaN says nothing; an infinite peak is silence or the loudest there is.
    if (std::isnan(dbfs)) return;
    const double level = std::max(Floor, dbfs);
    if (level >= 0) m_clipped = true;
    m_level = std::max(level, shown(now));
    m_at = now;
    if (level >= held(now)) {
        m_held = level;
        m_heldAt = now;
    }
}

void PeakMeter::level(double dbfs, Clock::time_point now) {
    if (std::isnan(dbfs)) return;
    peak(dbfs, now);
    m_rest = std::max(Floor, dbfs);
}

double PeakMeter::shown(Clock::time_point now) const {
    return std::max(Fallen(m_level, now - m_at), m_rest);
}

double PeakMeter::held(Clock::time_point now) const {
    if (now - m_heldAt <= holdFor) return std::max(m_held, shown(now));
    return std::max(Fallen(m_held, now - m_heldAt - holdFor), shown(now));
}

bool PeakMeter::isFalling(Clock::time_point now) const {
    return Fallen(m_level, now - m_at) > m_rest ||
           (now - m_heldAt > holdFor ? Fallen(m_held, now - m_heldAt - holdFor) : m_held) > m_rest;
}

void PeakMeter::reset() {
    *this = PeakMeter();
}

}  // namespace mixer
