// bench_mixer_set COUNT
//   A step of a strip's fader, from the strip taking the level to the moment another client of
//   the sound server sees the sink's volume changed, COUNT times on the first sink, alternately
//   -20 and -21 dB; prints "set p50 MS p99 MS max MS count N". The press itself is the fader
//   benchmarks' figure.
#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/volume.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PulseBackend.h"
#include "Statistics.h"
#include "StripModel.h"
#include "WaitFor.h"
#include "mixer/Channel.h"

namespace {

// Another client: it sees each change of a sink's volume, as a second mixer would.
class Observer final {
  public:
    Observer() : m_loop(pa_glib_mainloop_new(nullptr)) {
        m_context = pa_context_new(pa_glib_mainloop_get_api(m_loop), "bench-observer");
        pa_context_set_subscribe_callback(m_context, &Observer::OnEvent, this);
        pa_context_set_state_callback(m_context, &Observer::OnState, this);
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }
    ~Observer() {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_glib_mainloop_free(m_loop);
    }
    bool ready = false;
    double lastDb = 0;
    int changes = 0;

  private:
    static void OnState(pa_context* context, void* self) {
        if (pa_context_get_state(context) != PA_CONTEXT_READY) return;
        static_cast<Observer*>(self)->ready = true;
        pa_operation_unref(
            pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr));
    }
    static void OnEvent(pa_context* context, pa_subscription_event_type_t, std::uint32_t index,
                        void* self) {
        pa_operation_unref(
            pa_context_get_sink_info_by_index(context, index, &Observer::OnSink, self));
    }
    static void OnSink(pa_context*, const pa_sink_info* info, int last, void* self) {
        if (last || !info) return;
        auto& observer = *static_cast<Observer*>(self);
        observer.lastDb = pa_sw_volume_to_dB(pa_cvolume_max(&info->volume));
        ++observer.changes;
    }

    pa_glib_mainloop* m_loop;
    pa_context* m_context;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    mixer::StripModel strips(mixer::Settings{});
    strips.addBackend([](mixer::BackendListener& listener) {
        return std::make_unique<mixer::PulseBackend>(listener, "", mixer::PulseBackend::Loop::Runs);
    });
    strips.start();
    Observer observer;
    if (!WaitFor([&] { return strips.rowCount() > 0 && observer.ready; })) {
        std::fprintf(stderr, "no sink of the sound server showed\n");
        return 1;
    }
    std::vector<double> latencies;
    for (int index = 0; index < count; ++index) {
        const double level = index % 2 ? -20 : -21;
        QElapsedTimer timer;
        timer.start();
        strips.touchBegan(0);
        strips.moved(0, level);
        if (!WaitFor([&] { return mixer::SameLevel(observer.lastDb, level); })) {
            std::fprintf(stderr, "set %d was not seen\n", index);
            return 1;
        }
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        strips.touchEnded(0);
    }
    const Summary result = Summarise(latencies);
    std::printf("set p50 %.4f p99 %.4f max %.4f count %zu\n", result.Median, result.P99,
                result.Maximum, latencies.size());
    return 0;
}
