#include "PeakStream.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace mixer {

PeakStream::PeakStream(pa_context* context, std::uint32_t monitor,
                       std::optional<std::uint32_t> sinkInput, Peak peak)
    : m_monitor(monitor), m_peak(std::move(peak)) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = 25;  // peaks a second
    format.channels = 1;
    m_stream = pa_stream_new(context, "Peak meter", &format, nullptr);
    if (!m_stream) return;
    if (sinkInput) pa_stream_set_monitor_stream(m_stream, *sinkInput);
    pa_stream_set_read_callback(m_stream, &PeakStream::OnRead, this);
    pa_buffer_attr buffer{};
    buffer.maxlength = 25 * sizeof(float);  // a second of peaks at the most
    buffer.fragsize = sizeof(float);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_DONT_MOVE | PA_STREAM_PEAK_DETECT |
                                                      PA_STREAM_ADJUST_LATENCY |
                                                      PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
    const std::string source = std::to_string(monitor);
    if (pa_stream_connect_record(m_stream, source.c_str(), &buffer, flags) < 0) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_unref(std::exchange(m_stream, nullptr));
    }
}

PeakStream::~PeakStream() {
    if (!m_stream) return;
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    // The library refuses to disconnect a stream the server is still making, which would then
    // live on the server for good, unread: it is let go of once made.
    if (pa_stream_get_state(m_stream) == PA_STREAM_CREATING) {
        pa_stream_set_state_callback(m_stream, &PeakStream::LetGoOnceMade, nullptr);
        return;
    }
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
}

// Holds the stream's last reference: dropped once it has ended, which also comes of the
// connection's end.
void PeakStream::LetGoOnceMade(pa_stream* stream, void*) {
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(stream);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            break;
        case PA_STREAM_UNCONNECTED:
        case PA_STREAM_CREATING:
            break;
    }
}

void PeakStream::OnRead(pa_stream*, std::size_t readable, void* self) {
    static_cast<PeakStream*>(self)->read(readable);
}

// Only what the library says is there: every call into it checks for a fork, a system call each,
// and a meter reads dozens of times a second.
void PeakStream::read(std::size_t readable) {
    float highest = 0;
    bool heard = false;
    const void* data = nullptr;
    std::size_t length = 0;
    while (readable > 0 && pa_stream_peek(m_stream, &data, &length) == 0 && length > 0) {
        // A hole has no data, only its length to drop.
        if (data) {
            const auto* peaks = static_cast<const float*>(data);
            for (std::size_t at = 0; at < length / sizeof(float); ++at)
                highest = std::max(highest, std::abs(peaks[at]));
            heard = true;
        }
        pa_stream_drop(m_stream);
        readable -= std::min(readable, length);
    }
    if (heard) m_peak(highest > 0 ? 20 * std::log10(static_cast<double>(highest)) : -INFINITY);
}

}  // namespace mixer
