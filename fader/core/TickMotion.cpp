#include "fader/TickMotion.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace fader {

namespace {

// The pointer's row becomes the handle's middle row.
constexpr int pointerToHandleTop = 7;

}  // namespace

TickMotion::TickMotion(TickProfile profile) {
    setProfile(profile);
}

void TickMotion::setProfile(TickProfile profile) {
    if (profile.slowUpStep < 1 || profile.fastUpStep < 1 || profile.downStep < 1)
        throw std::invalid_argument("fader::TickProfile: every step must be at least 1 pixel");
    m_profile = profile;
}

void TickMotion::setHeight(int height) {
    m_height = std::max(height, 0);
}

int TickMotion::lowestTop() const {
    return m_height - handleHeight;
}

void TickMotion::press(int y, std::uint32_t nowMs) {
    m_pressTick = nowMs;
    trackTo(y);
    stepTowardTarget();
}

void TickMotion::drag(int y) {
    trackTo(y);
}

void TickMotion::release() {
    m_targetTop = m_handleTop;
}

void TickMotion::trackTo(int y) {
    // In 64 bits, so that no pointer y overflows; the lowest top wins over 0 on a control
    // shorter than the handle.
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{y} - pointerToHandleTop, 0);
    m_targetTop =
        static_cast<int>(std::min<std::int64_t>(top, std::int64_t{m_height} - handleHeight));
}

void TickMotion::stepTowardTarget() {
    if (m_handleTop == m_targetTop) return;
    m_handleTop += m_handleTop < m_targetTop ? 1 : -1;
}

Phase TickMotion::phase(std::uint32_t nowMs) const {
    if (m_handleTop == m_targetTop) return Phase::Resting;
    // Elapsed time in wrapping arithmetic, so the phases stay right across the counter's wrap.
    return PhaseOfTravel(nowMs - m_pressTick, m_handleTop < m_targetTop, m_profile.holdOffMs,
                         m_profile.slowPhaseMs);
}

bool TickMotion::tick(std::uint32_t nowMs) {
    int limit = 0;
    switch (phase(nowMs)) {
        case Phase::Resting:
        case Phase::HeldOff:
            return false;
        case Phase::Down:
            limit = m_profile.downStep;
            break;
        case Phase::UpSlow:
            limit = m_profile.slowUpStep;
            break;
        case Phase::UpFast:
            limit = m_profile.fastUpStep;
            break;
    }
    m_handleTop += std::clamp(m_targetTop - m_handleTop, -limit, limit);
    return true;
}

}  // namespace fader
