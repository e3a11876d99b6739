/*
 * Keeps a timed history of one named sink's volume, filled on libpulse's thread and read from the
 * caller's. Once the context is ready it subscribes to sink events and asks for the sink once.
 * Each change event then asks again, carrying its arrival time through to the answer, which adds
 * an entry if the level differs. The first entry is thus the starting volume, not a change. Wait
 * for found() before calling set(), which needs the channel count from an answer.
 */
#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Another client of the sound server, on a thread of libpulse's: it stamps each change of one
// sink's volume the moment the server tells of it, and sets that volume as a user elsewhere
// would.
class SinkWatch {
  public:
    using Clock = std::chrono::steady_clock;
    struct Change {
        Clock::time_point at;
        double db;
    };

    explicit SinkWatch(std::string sink)
        : m_sink(std::move(sink)), m_loop(pa_threaded_mainloop_new()) {
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "bench-sink-watch");
        pa_context_set_state_callback(m_context, &SinkWatch::onState, this);
        pa_context_set_subscribe_callback(m_context, &SinkWatch::onEvent, this);
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        // The thread starts last, so the setup above needs no loop lock: no callback can run
        // before this.
        pa_threaded_mainloop_start(m_loop);
    }
    ~SinkWatch() {
        // Joins the loop's thread first, so no callback runs on it while the context is torn down.
        pa_threaded_mainloop_stop(m_loop);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_threaded_mainloop_free(m_loop);
    }
    SinkWatch(const SinkWatch&) = delete;
    SinkWatch& operator=(const SinkWatch&) = delete;

    bool found() const {
        const std::lock_guard lock(m_mutex);
        return m_channels > 0;
    }
    std::vector<Change> changes() const {
        const std::lock_guard lock(m_mutex);
        return m_changes;
    }
    void set(double db) {
        pa_threaded_mainloop_lock(m_loop);
        pa_cvolume volume;
        // m_channels is read without m_mutex: onSink writes it with the loop lock held, and that
        // lock is held here.
        pa_cvolume_set(&volume, m_channels, pa_sw_volume_from_dB(db));
        if (pa_operation* done = pa_context_set_sink_volume_by_name(m_context, m_sink.c_str(),
                                                                    &volume, nullptr, nullptr))
            pa_operation_unref(done);
        pa_threaded_mainloop_unlock(m_loop);
    }

  private:
    // The stamp of the event that an answer is for.
    struct Asked {
        SinkWatch* watch;
        Clock::time_point at;
    };

    void ask(Clock::time_point at) {
        auto* asked = new Asked{this, at};
        if (pa_operation* done = pa_context_get_sink_info_by_name(m_context, m_sink.c_str(),
                                                                  &SinkWatch::onSink, asked))
            pa_operation_unref(done);
        else
            delete asked;
    }
    static void onState(pa_context* context, void* self) {
        if (pa_context_get_state(context) != PA_CONTEXT_READY) return;
        pa_operation_unref(
            pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr));
        static_cast<SinkWatch*>(self)->ask(Clock::now());
    }
    static void onEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
        // The index is ignored, so a change to another sink also asks; onSink drops the repeated
        // level.
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE)
            static_cast<SinkWatch*>(self)->ask(Clock::now());
    }
    static void onSink(pa_context*, const pa_sink_info* info, int last, void* data) {
        auto* asked = static_cast<Asked*>(data);
        // The closing call, or an error, comes with last nonzero and ends the request, so the
        // stamp is freed here only.
        if (last) {
            delete asked;
            return;
        }
        if (!info) return;
        SinkWatch& watch = *asked->watch;
        const std::lock_guard lock(watch.m_mutex);
        watch.m_channels = info->volume.channels;
        // The loudest channel counts: channels at -20 and -26 dB read as -20.
        const double db = pa_sw_volume_to_dB(pa_cvolume_max(&info->volume));
        if (watch.m_changes.empty() || watch.m_changes.back().db != db)
            watch.m_changes.push_back({asked->at, db});
    }

    std::string m_sink;
    pa_threaded_mainloop* m_loop;
    pa_context* m_context = nullptr;
    mutable std::mutex m_mutex;
    std::uint8_t m_channels = 0;
    std::vector<Change> m_changes;
};
