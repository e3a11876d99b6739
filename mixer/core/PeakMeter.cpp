#include "mixer/PeakMeter.h"

#include <algorithm>
#include <cmath>

namespace mixer {

namespace {

constexpr double fallPerSecond = 20;
constexpr std::chrono::milliseconds holdFor{1500};
// A peak stands until the next is due before it falls, so that a steady sound shows a steady
// bar, which the window need not draw again. The sources tell peaks at their own pace: every
// 40 ms, or in bursts as the sound server delivers them: for streams of large buffers, a dozen
// at once and then nothing for 300 ms to a second. So a peak stands as long as the longest gap
// of the last several seconds, and a little more for a late one, within bounds: a few bursts
// alone would forget the longest gaps, and the bar would fall between bursts of a steady tone.
// A longer gap is a pause in the sound, and says nothing of the pace.
constexpr std::chrono::milliseconds leastStand{60}, mostStand{1200}, lateness{50};
constexpr std::chrono::seconds gapSpan{5};
constexpr double sameLevelDb = 0.05;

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
    if (const auto gap = now - m_toldAt; now > m_toldAt && gap < mostStand) {
        // The longest gaps of this span and of the one before: a window of one to two spans.
        if (now - m_gapsFrom >= gapSpan) {
            m_longestGapBefore = now - m_gapsFrom < 2 * gapSpan ? m_longestGap : Clock::duration{};
            m_longestGap = {};
            m_gapsFrom = now;
        }
        m_longestGap = std::max(m_longestGap, gap);
        m_stand = std::clamp<Clock::duration>(std::max(m_longestGap, m_longestGapBefore) + lateness,
                                              leastStand, mostStand);
    }
    m_toldAt = now;
    // A quieter peak lets the bar fall on as it was; one that is as loud, but for less than the
    // window shows, stands as a louder one does, so that a steady sound's peaks, which differ
    // in their fourth decimal, keep the bar still.
    if (level >= shown(now) - sameLevelDb) {
        m_level = level;
        m_fallsAt = now + m_stand;
    }
    if (level >= held(now)) {
        m_held = level;
        m_heldAt = now;
    }
}

void PeakMeter::level(double dbfs, Clock::time_point now) {
    if (std::isnan(dbfs)) return;
    const double standing = shown(now);
    peak(dbfs, now);
    if (dbfs < standing) {
        // From where it stood on the level before, down at once to the new one.
        m_level = standing;
        m_fallsAt = now;
    }
    m_rest = std::max(Floor, dbfs);
}

double PeakMeter::shown(Clock::time_point now) const {
    return std::max(Fallen(m_level, now - m_fallsAt), m_rest);
}

double PeakMeter::held(Clock::time_point now) const {
    if (now - m_heldAt <= holdFor) return std::max(m_held, shown(now));
    return std::max(Fallen(m_held, now - m_heldAt - holdFor), shown(now));
}

PeakMeter::Clock::time_point PeakMeter::movesAt(Clock::time_point now) const {
    // Each part stands until its time, falls from then on, and rests once it is down.
    const auto part = [now, this](double level, Clock::time_point from) {
        if (Fallen(level, now - from) <= m_rest) return Clock::time_point::max();
        return std::max(now, from);
    };
    return std::min(part(m_level, m_fallsAt), part(m_held, m_heldAt + holdFor));
}

PeakMeter::Reading PeakMeter::reading(Clock::time_point now) const {
    const auto tenths = [](double dbfs) { return std::round(dbfs * 10) / 10; };
    return {tenths(shown(now)), tenths(held(now)), m_clipped};
}

void PeakMeter::reset() {
    *this = PeakMeter();
}

}  // namespace mixer
