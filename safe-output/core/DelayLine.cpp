#include "safe/DelayLine.h"

#include <algorithm>

namespace safe {

DelayLine::DelayLine(std::size_t channels, std::size_t capacityFrames)
    : m_channels(std::max<std::size_t>(channels, 1)),
      m_capacity(std::max<std::size_t>(capacityFrames, 1)),
      m_samples(m_channels * m_capacity, 0.0f) {}

void DelayLine::write(std::uint64_t position, const float* samples, std::size_t frames) {
    if (position < m_from || position > m_to + m_capacity) {
        // The clock jumped, or went back past what is kept: start again from here.
        m_from = m_to = position;
    }
    // A clock that went back drops what came after, from another run of it.
    m_to = std::min(m_to, position);
    // A cycle that was not captured is silence, not what the buffer held a lap before.
    for (; m_to < position; ++m_to) std::fill_n(frameAt(m_to), m_channels, 0.0f);
    for (std::size_t frame = 0; frame < frames; ++frame)
        std::copy_n(samples + frame * m_channels, m_channels, frameAt(position + frame));
    m_to = position + frames;
    if (m_to - m_from > m_capacity) m_from = m_to - m_capacity;
}

void DelayLine::read(std::uint64_t position, float* out, std::size_t frames) const {
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::uint64_t at = position + frame;
        float* to = out + frame * m_channels;
        if (at >= m_from && at < m_to)
            std::copy_n(frameAt(at), m_channels, to);
        else
            std::fill_n(to, m_channels, 0.0f);
    }
}

}  // namespace safe
