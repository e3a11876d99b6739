#pragma once

#include <pulse/context.h>
#include <pulse/stream.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace mixer {

// A device's peaks, as desktop mixers read them: a recording stream of the server's own peak
// detection on a sink's monitor, 25 peaks a second, of one sink input alone where it is given.
// It keeps no sink from suspending, and goes from the server with its owner, even one that goes
// before the server has made it.
class PeakStream {
  public:
    using Peak = std::function<void(double dbfs)>;

    PeakStream(pa_context* context, std::uint32_t monitor, std::optional<std::uint32_t> sinkInput,
               Peak peak);
    ~PeakStream();
    PeakStream(const PeakStream&) = delete;
    PeakStream& operator=(const PeakStream&) = delete;

    std::uint32_t monitor() const { return m_monitor; }

  private:
    static void OnRead(pa_stream* stream, std::size_t length, void* self);
    static void LetGoOnceMade(pa_stream* stream, void*);
    void read(std::size_t readable);

    pa_stream* m_stream = nullptr;
    std::uint32_t m_monitor;
    Peak m_peak;
};

}  // namespace mixer
