#pragma once

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "GlibLoop.h"
#include "PeakStream.h"
#include "mixer/Backend.h"

namespace mixer {

// The sound server through its PulseAudio interface (pipewire-pulse, or PulseAudio itself):
// its sinks and its sink inputs, their levels followed by subscription, set by scaling every
// channel of a device so that its balance stays. On the GLib main loop that Qt's event loop
// runs on, so no thread of its own. When the server goes away it says so and tries again,
// backing off from a quarter of a second to 2 s. A metered device's peaks are read only while
// it plays: a sink while it runs with a stream playing into it, a stream while it is not
// corked and its sink runs, and once it has been wanted for a quarter of a second.
class PulseBackend final : public Backend {
  public:
    enum class Loop { Runs, Absent };
    // Server: as PULSE_SERVER takes it; empty for the default. Loop: whether GLib's main loop
    // runs (see LoopRuns); where it does not, the backend says why and never connects.
    PulseBackend(BackendListener& listener, std::string server, Loop loop);
    ~PulseBackend() override;

    // Whether the thread's GLib main loop, which this backend runs on, is run by the event loop
    // whose one pass IterateOnce makes: a Qt built without GLib, or run with QT_NO_GLIB, has
    // a loop of its own.
    static bool LoopRuns(const std::function<void()>& iterateOnce);

    void start() override;
    void setLevel(const std::string& key, double levelDb) override;
    void setMuted(const std::string& key, bool muted) override;
    void setMetered(const std::string& key, bool metered) override;

  private:
    struct Device {
        pa_cvolume volume;
        bool sink;
        std::uint32_t index;
        // A set not yet answered; the newest one asked meanwhile goes when it is.
        bool setting = false;
        std::optional<pa_cvolume> waiting;
        // A sink's monitor and whether it runs; a stream's sink and whether it is corked.
        std::uint32_t monitor = PA_INVALID_INDEX;
        bool running = false;
        std::uint32_t onSink = PA_INVALID_INDEX;
        bool corked = false;
        bool metered = false;
        // Since when, on GLib's monotonic clock, it has been wanted and played with no meter.
        std::optional<gint64> meterWantedUs;
        std::unique_ptr<PeakStream> peaks;
    };

    void connect();
    void disconnect();
    void retryLater();
    void stateChanged();
    void subscribed(pa_subscription_event_type_t type, std::uint32_t index);
    void sinkInfo(const pa_sink_info* info);
    void streamInfo(const pa_sink_input_info* info);
    void gone(const std::string& key);
    void listEnded();
    void send(const std::string& key, Device& device, const pa_cvolume& volume);
    void answered();
    // Opens or closes a device's peak stream as it is wanted and plays.
    void meter(const std::string& key, Device& device);
    void meterSink(std::uint32_t index);

    static void OnState(pa_context* context, void* self);
    static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                        void* self);
    static void OnSink(pa_context* context, const pa_sink_info* info, int last, void* self);
    static void OnStream(pa_context* context, const pa_sink_input_info* info, int last, void* self);
    static void OnSet(pa_context* context, int success, void* self);
    static gboolean OnRetry(gpointer self);
    static gboolean OnMeterSettled(gpointer self);

    // How long a device must be wanted and play before its meter is made. A strip swept
    // through view wants its meter for a frame or two; the server makes each stream at the
    // session manager's pace, tens a second, so one made for each would keep it busy for
    // seconds with streams already dropped.
    static constexpr gint64 MeterSettleMs = 250;

    BackendListener& m_listener;
    std::string m_server;
    Loop m_loopState;
    GlibLoop m_loop;
    pa_context* m_context = nullptr;
    std::map<std::string, Device> m_devices;
    // The sets not yet answered, oldest first, as the server answers them: a level's, by its
    // device, or a mute's, which waits for no answer.
    struct Setting {
        std::string key;
        bool level;
    };
    std::deque<Setting> m_setting;
    guint m_retry = 0;
    guint m_meterSettle = 0;
    unsigned m_backoffMs = 250;
    bool m_connected = false;
    bool m_lost = false;
    int m_listsToCome = 0;
};

}  // namespace mixer
