#include "mixer/Channel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mixer {

namespace {

// The sound server keeps a volume in 1/65536 steps of amplitude, an OSC device in 32-bit
// floats: both within this of what was sent, down to -90 dB, where it is silence either way.
constexpr double sameWithin = 0.05;
constexpr double silence = -90;
// A device that never answers a set must not make every later level look stale.
constexpr std::size_t mostUnanswered = 64;

}  // namespace

bool SameLevel(double a, double b) {
    if (a <= silence && b <= silence) return true;
    return std::abs(a - b) <= sameWithin;
}

Channel::Channel(double ceilingDb, bool guard) : m_ceiling(ceilingDb), m_guard(guard) {}

void Channel::show(double levelDb) {
    if (!m_touched) m_shown = levelDb;
}

void Channel::send(double levelDb) {
    m_outgoing = levelDb;
    m_sent.push_back(levelDb);
    if (m_sent.size() > mostUnanswered) m_sent.pop_front();
}

bool Channel::isEcho(double levelDb) {
    const auto answered = std::find_if(m_sent.begin(), m_sent.end(),
                                       [levelDb](double sent) { return SameLevel(sent, levelDb); });
    if (answered == m_sent.end()) {
        // Someone else's level: our sets before it are answered or overtaken.
        m_sent.clear();
        return false;
    }
    const double sent = *answered;
    // The sets before this one are answered too.
    m_sent.erase(m_sent.begin(), answered + 1);
    // The answer to the newest shows as it was sent, not as the device rounded it, so that
    // the fader that sent it is not moved by the rounding.
    if (m_sent.empty()) show(sent);
    return true;
}

void Channel::devicePresent(double levelDb) {
    m_muteSent.reset();
    m_sent.clear();
    m_outgoing.reset();
    m_level.reset();
    deviceLevel(levelDb);
}

void Channel::deviceLevel(double levelDb) {
    if (std::isnan(levelDb)) return;
    m_level = levelDb;
    if (isEcho(levelDb)) return;
    if (m_guard && levelDb > m_ceiling && !SameLevel(levelDb, m_ceiling)) {
        send(m_ceiling);
        show(m_ceiling);
        return;
    }
    // A set of the guard's that has not gone yet is not wanted any more: it would raise this.
    m_outgoing.reset();
    show(levelDb);
}

void Channel::deviceMuted(bool muted) {
    m_muted = muted;
    // Ours answered, or not yet: a report from before it was taken says the old state.
    if (m_muteSent == muted) m_muteSent.reset();
}

bool Channel::setMuted(bool muted) {
    if (!isAvailable()) return false;
    // Asked for what the device already is: no answer would come to end the wait.
    if (muted == m_muted)
        m_muteSent.reset();
    else
        m_muteSent = muted;
    return true;
}

void Channel::deviceGone() {
    m_muteSent.reset();
    m_level.reset();
    m_sent.clear();
    m_outgoing.reset();
    m_touched = false;
}

void Channel::touchBegan() {
    if (isAvailable()) m_touched = true;
}

void Channel::touchEnded() {
    if (!m_touched) return;
    m_touched = false;
    // The newest level the device told, unless a set of ours is still on its way: then its
    // answer is the newest.
    if (m_level && m_sent.empty())
        m_shown = m_level;
    else if (!m_sent.empty())
        m_shown = m_sent.back();
}

void Channel::faderMoved(double levelDb) {
    if (!isAvailable() || std::isnan(levelDb)) return;
    const double taken = std::min(levelDb, std::max(m_ceiling, m_shown.value_or(m_ceiling)));
    send(taken);
    m_shown = taken;
}

std::optional<double> Channel::takeOutgoing() {
    return std::exchange(m_outgoing, std::nullopt);
}

}  // namespace mixer
