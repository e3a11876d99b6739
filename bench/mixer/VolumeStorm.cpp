// bench_volume_storm SECONDS
//   Another client of the sound server that changes the volume of every playback stream there,
//   one after the other, as fast as the server answers, for SECONDS: what a mixer's window
//   meets when scripts or other mixers move many levels. At most 16 sets are in flight, since
//   the server drops sets sent in a burst ("queue full"), and a stream is set again only once
//   its last set is answered. Prints "storm sets N seconds S", N the sets the server
//   acknowledged.
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int mostInFlight = 16;

struct Storm;

struct Stream {
    Storm* storm = nullptr;
    std::uint32_t index = PA_INVALID_INDEX;
    std::uint8_t channels = 2;
    bool setting = false;
    long sets = 0;  // so far: each set is the other of two levels, a change every time
};

struct Storm {
    pa_context* context = nullptr;
    std::vector<Stream> streams;
    std::size_t next = 0;
    int inFlight = 0;
    long acknowledged = 0;
    bool listed = false;
    bool running = true;
};

void Listed(pa_context*, const pa_sink_input_info* info, int last, void* data) {
    auto& storm = *static_cast<Storm*>(data);
    if (last) {
        storm.listed = true;
        return;
    }
    if (info && info->has_volume && info->volume_writable)
        storm.streams.push_back({&storm, info->index, info->volume.channels});
}

void Send(Storm& storm);

void Answered(pa_context*, int success, void* data) {
    auto& stream = *static_cast<Stream*>(data);
    Storm& storm = *stream.storm;
    stream.setting = false;
    --storm.inFlight;
    if (success) ++storm.acknowledged;
    if (storm.running) Send(storm);
}

// Fills the sets in flight up to the most, each to the next stream not waiting for an answer.
void Send(Storm& storm) {
    for (std::size_t tried = 0; storm.inFlight < mostInFlight && tried < storm.streams.size();
         ++tried) {
        Stream& stream = storm.streams[storm.next];
        storm.next = (storm.next + 1) % storm.streams.size();
        if (stream.setting) continue;
        pa_cvolume volume;
        pa_cvolume_set(&volume, stream.channels,
                       pa_sw_volume_from_dB(stream.sets++ % 2 ? -20.0 : -21.0));
        pa_operation* set = pa_context_set_sink_input_volume(storm.context, stream.index, &volume,
                                                             &Answered, &stream);
        if (!set) return;
        pa_operation_unref(set);
        stream.setting = true;
        ++storm.inFlight;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    pa_mainloop* loop = pa_mainloop_new();
    Storm storm;
    // A server busy with another client's hundreds of meters may fail a connection: tries a
    // second apart, for half a minute.
    for (int tries = 30; tries > 0; --tries) {
        storm.context = pa_context_new(pa_mainloop_get_api(loop), "bench-volume-storm");
        pa_context_connect(storm.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(storm.context)) &&
               pa_context_get_state(storm.context) != PA_CONTEXT_READY &&
               pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
        }
        if (pa_context_get_state(storm.context) == PA_CONTEXT_READY) break;
        std::fprintf(stderr, "no sound server: %s\n", pa_strerror(pa_context_errno(storm.context)));
        pa_context_unref(std::exchange(storm.context, nullptr));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (!storm.context) return 1;
    if (pa_operation* list = pa_context_get_sink_input_info_list(storm.context, &Listed, &storm))
        pa_operation_unref(list);
    while (!storm.listed && pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
    }
    if (storm.streams.empty()) {
        std::fprintf(stderr, "no stream to set\n");
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    pa_mainloop_api* api = pa_mainloop_get_api(loop);
    timeval end{};
    pa_timeval_add(pa_gettimeofday(&end), static_cast<pa_usec_t>(seconds * 1e6));
    api->time_new(
        api, &end,
        [](pa_mainloop_api* ended, pa_time_event*, const timeval*, void* data) {
            static_cast<Storm*>(data)->running = false;
            ended->quit(ended, 0);
        },
        &storm);
    Send(storm);
    pa_mainloop_run(loop, nullptr);
    // The sets still in flight are dropped with the context.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("storm sets %ld seconds %.3f\n", storm.acknowledged, elapsed);
    pa_context_disconnect(storm.context);
    pa_context_unref(storm.context);
    pa_mainloop_free(loop);
    return 0;
}
