#include "safe/LevelRamp.h"

#include <algorithm>
#include <cmath>

namespace safe {

namespace {

float GainOf(double db) {
    return std::isfinite(db) ? static_cast<float>(std::pow(10.0, db / 20)) : 0.0f;
}

}  // namespace

LevelRamp::LevelRamp(double sampleRate, double riseDbPerSecond, double ceilingDb, double startDb)
    : m_rate(sampleRate),
      m_risePerFrame(riseDbPerSecond / sampleRate),
      m_ceiling(ceilingDb),
      m_target(std::min(startDb, ceilingDb)),
      m_heard(m_target),
      m_gain(GainOf(m_heard)) {}

void LevelRamp::set(double levelDb, bool muted) {
    const double level = std::isnan(levelDb) ? m_target : levelDb;
    m_target = muted ? -INFINITY : std::min(level, m_ceiling);
    if (m_target < m_heard) startFall();
}

// Down in DeclickMs to the target, or to silence and then off for a target below it.
void LevelRamp::startFall() {
    const double to = std::max(m_target, SilenceDb);
    const double frames = std::max(1.0, DeclickMs / 1000 * m_rate);
    m_fallPerFrame = std::max((m_heard - to) / frames, m_risePerFrame);
}

void LevelRamp::step() {
    if (m_heard < m_target) {
        m_heard = std::min(m_target, std::max(m_heard, SilenceDb) + m_risePerFrame);
    } else if (m_heard > m_target) {
        m_heard = std::max(m_target, m_heard - m_fallPerFrame);
        // A mute goes off once the fall has reached silence.
        if (m_heard <= SilenceDb && !std::isfinite(m_target)) m_heard = m_target;
    }
    m_gain = GainOf(m_heard);
}

void LevelRamp::apply(float* samples, std::size_t frames, std::size_t stride) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float& sample = samples[frame * stride];
        const bool quiet = std::abs(sample) < QuietSample;
        m_quietFrames = quiet ? m_quietFrames + 1 : 0;
        if (m_quietFrames >= static_cast<std::size_t>(m_rate)) {
            // A second of silence: the output waits silent, and the next sound rises from it.
            m_heard = -INFINITY;
            m_gain = 0;
        } else if (isMoving() && !(quiet && !std::isfinite(m_heard))) {
            // From silence, the rise starts with the sound, not before it.
            step();
        }
        sample *= m_gain;
    }
}

}  // namespace safe
