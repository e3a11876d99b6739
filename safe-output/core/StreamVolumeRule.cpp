#include "safe/StreamVolumeRule.h"

#include <algorithm>
#include <cmath>

namespace safe {

namespace {

// The server keeps volumes as floats: an echo comes back within their precision.
bool SameLevel(double a, double b) {
    return a == b || std::abs(a - b) < 1e-3;
}

}  // namespace

StreamVolumeRule::StreamVolumeRule(double riseDbPerSecond) : m_risePerMs(riseDbPerSecond / 1000) {}

std::optional<double> StreamVolumeRule::told(double levelDb, std::uint64_t nowMs) {
    if (std::isnan(levelDb)) return std::nullopt;
    if (m_inFlight && SameLevel(levelDb, *m_inFlight)) {
        m_inFlight.reset();
        return std::nullopt;
    }
    m_inFlight.reset();
    m_wanted = std::min(levelDb, HighestDb);
    if (!m_known) {
        m_known = true;
        m_allowed = m_wanted;
        m_steppedAt = nowMs;
        return levelDb > HighestDb ? send(m_allowed, nowMs) : std::nullopt;
    }
    if (m_wanted <= m_allowed) {
        m_allowed = m_wanted;
        return levelDb > HighestDb ? send(m_allowed, nowMs) : std::nullopt;
    }
    m_steppedAt = nowMs;
    return send(m_allowed, nowMs);
}

std::optional<double> StreamVolumeRule::advance(std::uint64_t nowMs) {
    if (m_inFlight && nowMs - m_sentAt >= EchoWaitMs) m_inFlight.reset();
    if (!isRising() || m_inFlight || nowMs <= m_steppedAt) return std::nullopt;
    const double from = std::max(m_allowed, SilenceDb);
    m_allowed = std::min(m_wanted, from + m_risePerMs * static_cast<double>(nowMs - m_steppedAt));
    m_steppedAt = nowMs;
    return send(m_allowed, nowMs);
}

std::optional<double> StreamVolumeRule::send(double levelDb, std::uint64_t nowMs) {
    m_inFlight = levelDb;
    m_sentAt = nowMs;
    return levelDb;
}

}  // namespace safe
