#include "mixer/Rise.h"

namespace mixer {

namespace {

fader::Profile AtOnce(fader::Profile profile) {
    profile.holdOffMs = 0;
    return profile;
}

// The rise's step: one frame's travel, and a late frame makes up as much as two, no more.
constexpr std::uint32_t frameMs = 16;

}  // namespace

Rise::Rise(const fader::Profile& profile, double toLevelDb, std::uint32_t nowMs)
    : m_law(fader::Law::mixingDesk()), m_motion(AtOnce(profile)) {
    m_motion.setTickInterval(frameMs);
    m_motion.setPosition(0);
    m_motion.seek(m_law.positionAt(toLevelDb), nowMs);
}

double Rise::levelAt(std::uint32_t nowMs) {
    m_motion.advance(nowMs);
    return m_law.levelAt(m_motion.position());
}

}  // namespace mixer
