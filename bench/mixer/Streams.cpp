// bench_streams COUNT SECONDS [--play|--dc]
//   COUNT playback streams opened at once on the sound server's default sink, each by an
//   application of its own name ("stream 1", ...), corked so that they play nothing, held for
//   SECONDS, then closed: what a mixer meets when many applications start together. With
//   --play they play a tone at -20 dBFS instead, as applications that sound do; with --dc a
//   steady level at -6 dBFS, whose every sample reads as the gain it passed through.
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// One cycle of a 1 kHz tone at -20 dBFS, or of a steady level, stereo at 48 kHz.
std::vector<std::int16_t> Cycle(bool steady) {
    std::vector<std::int16_t> cycle;
    for (int frame = 0; frame < 48; ++frame) {
        const double value =
            steady ? 16384 : 0.1 * 32767 * std::sin(2 * std::numbers::pi * frame / 48);
        cycle.insert(cycle.end(), 2, static_cast<std::int16_t>(std::lround(value)));
    }
    return cycle;
}

// Whole cycles, so that the sound plays on without a seam.
void Play(pa_stream* stream, std::size_t bytes, void* data) {
    const std::vector<std::int16_t>& cycle = *static_cast<const std::vector<std::int16_t>*>(data);
    const std::size_t cycleBytes = cycle.size() * sizeof(std::int16_t);
    // Whole cycles only; the server asks again for the rest.
    const std::size_t cycles = std::max<std::size_t>(bytes / cycleBytes, 1);
    std::vector<std::int16_t> out;
    for (std::size_t done = 0; done < cycles; ++done)
        out.insert(out.end(), cycle.begin(), cycle.end());
    pa_stream_write(stream, out.data(), cycles * cycleBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[3] : "";
    const bool play = mode == "--play" || mode == "--dc";
    if (argc != 3 && !play) {
        std::fprintf(stderr, "usage: %s COUNT SECONDS [--play|--dc]\n", argv[0]);
        return 2;
    }
    std::vector<std::int16_t> cycle = Cycle(mode == "--dc");
    const int count = std::atoi(argv[1]);
    const long seconds = std::atol(argv[2]);
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "bench-streams");
    pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    while (pa_context_get_state(context) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
            pa_mainloop_iterate(loop, 1, nullptr) < 0) {
            std::fprintf(stderr, "no sound server\n");
            return 1;
        }
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 2};
    std::vector<pa_stream*> streams;
    for (int index = 1; index <= count; ++index) {
        pa_proplist* properties = pa_proplist_new();
        const std::string name = "stream " + std::to_string(index);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, name.c_str());
        pa_stream* stream =
            pa_stream_new_with_proplist(context, name.c_str(), &format, nullptr, properties);
        pa_proplist_free(properties);
        if (play) pa_stream_set_write_callback(stream, &Play, &cycle);
        pa_stream_connect_playback(stream, nullptr, nullptr,
                                   play ? PA_STREAM_NOFLAGS : PA_STREAM_START_CORKED, nullptr,
                                   nullptr);
        streams.push_back(stream);
    }
    // The loop runs, answering the server, until the time is up.
    pa_mainloop_api* api = pa_mainloop_get_api(loop);
    timeval end{};
    pa_timeval_add(pa_gettimeofday(&end), static_cast<pa_usec_t>(seconds) * PA_USEC_PER_SEC);
    api->time_new(
        api, &end,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* running) {
            pa_mainloop_quit(static_cast<pa_mainloop*>(running), 0);
        },
        loop);
    pa_mainloop_run(loop, nullptr);
    for (pa_stream* stream : streams) {
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return 0;
}
