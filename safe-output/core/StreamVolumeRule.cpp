/*
 * Takes the levels told for a stream and returns one only when the stream must be set. told()
 * drops echoes, accepts falls at once and answers a rise with the level allowed so far, from which
 * advance() climbs. Both record what they return in m_sent, to know its echo later.
 */
#include "safe/StreamVolumeRule.h"

#include <algorithm>
#include <cmath>

namespace safe {

namespace {

// The server keeps volumes as floats: an echo comes back within their precision.
bool SameLevel(double a, double b) {
    // Two silences match only by ==, since -inf minus -inf is NaN.
    return a == b || std::abs(a - b) < 1e-3;
}

}  // namespace

StreamVolumeRule::StreamVolumeRule(double riseDbPerSecond) : m_risePerMs(riseDbPerSecond / 1000) {}

std::optional<double> StreamVolumeRule::told(double levelDb, std::uint64_t nowMs) {
    if (std::isnan(levelDb) || isEcho(levelDb)) return std::nullopt;
    m_wanted = std::min(levelDb, HighestDb);
    if (!m_known) {
        m_known = true;
        m_allowed = m_wanted;
        m_steppedAt = nowMs;
        return levelDb > HighestDb ? send(m_allowed, nowMs) : std::nullopt;
    }
    if (m_wanted <= m_allowed) {
        m_allowed = m_wanted;
        // A fall needs no set unless the level told is still above 0 dB.
        return levelDb > HighestDb ? send(m_allowed, nowMs) : std::nullopt;
    }
    // The climb is timed from here, so time spent at rest adds no jump.
    m_steppedAt = nowMs;
    return send(m_allowed, nowMs);
}

std::optional<double> StreamVolumeRule::advance(std::uint64_t nowMs) {
    while (!m_sent.empty() && nowMs - m_sent.front().atMs >= EchoWaitMs) m_sent.pop_front();
    // An earlier time would wrap the unsigned difference below.
    if (!isRising() || nowMs <= m_steppedAt) return std::nullopt;
    const double from = std::max(m_allowed, SilenceDb);
    // At 20 dB a second, 10 ms from silence give -60 + 0.02 * 10 = -59.8 dB.
    m_allowed = std::min(m_wanted, from + m_risePerMs * static_cast<double>(nowMs - m_steppedAt));
    m_steppedAt = nowMs;
    return send(m_allowed, nowMs);
}

// Echoes come in the order of the sets: those before the one told were folded into it.
bool StreamVolumeRule::isEcho(double levelDb) {
    const auto echoed = std::find_if(m_sent.begin(), m_sent.end(), [&](const Sent& sent) {
        return SameLevel(sent.levelDb, levelDb);
    });
    if (echoed == m_sent.end()) return false;
    m_sent.erase(m_sent.begin(), std::next(echoed));
    return true;
}

std::optional<double> StreamVolumeRule::send(double levelDb, std::uint64_t nowMs) {
    m_sent.push_back({levelDb, nowMs});
    return levelDb;
}

}  // namespace safe
