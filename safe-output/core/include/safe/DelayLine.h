#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace safe {

// Frames kept by the position on the graph's clock they were captured at, so that the output
// reads exactly one cycle behind, whichever of the two streams the graph runs first in a cycle:
// a fill held by the clock, never drifting. Where nothing was captured, it reads silence. Both
// sides run on the same data thread.
class DelayLine {
  public:
    DelayLine(std::size_t channels, std::size_t capacityFrames);

    std::size_t channels() const { return m_channels; }

    // Frames of interleaved samples, captured at Position.
    void write(std::uint64_t position, const float* samples, std::size_t frames);
    // The frames captured at Position on, into Out; silence where none were.
    void read(std::uint64_t position, float* out, std::size_t frames) const;

  private:
    float* frameAt(std::uint64_t position) {
        return &m_samples[(position % m_capacity) * m_channels];
    }
    const float* frameAt(std::uint64_t position) const {
        return &m_samples[(position % m_capacity) * m_channels];
    }

    std::size_t m_channels;
    std::size_t m_capacity;
    std::vector<float> m_samples;
    // What the buffer holds: the frames from m_from up to m_to.
    std::uint64_t m_from = 0;
    std::uint64_t m_to = 0;
};

}  // namespace safe
