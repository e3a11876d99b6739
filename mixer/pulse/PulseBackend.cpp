/*
 * Keeps one connection to the sound server, mirrors its sinks and sink inputs in m_devices, and
 * carries levels and mutes back to it. Once the context is ready, stateChanged subscribes and asks
 * for both lists; later events ask again for the one device they name, and sinkInfo or streamInfo
 * stores the answer and tells the listener. A lost or refused connection clears all of that and
 * sets a timer that connects afresh. Volume and mute requests are matched to their answers by
 * order alone, through the queue m_setting. Whether a device has a peak stream is decided in
 * meter, which runs again after changes that bear on it.
 */
#include "PulseBackend.h"

#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mixer {

namespace {

// The server numbers sinks and sink inputs separately, so index 5 may be one of each: "sink:5" and
// "stream:5" stay apart in the one map.
std::string KeyOf(bool sink, std::uint32_t index) {
    return (sink ? "sink:" : "stream:") + std::to_string(index);
}

// The loudest channel stands for the device, the same one setLevel brings to the level asked for,
// so what is set reads back alike.
double LevelOf(const pa_cvolume& volume) {
    return pa_sw_volume_to_dB(pa_cvolume_max(&volume));
}

// A missing list and a missing key both come back empty, which streamInfo relies on to fall back
// to the stream's own name.
std::string Property(const pa_proplist* properties, const char* key) {
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? value : "";
}

// Dropping the reference does not cancel the request: its callback still comes. The operation is
// null where the request could not be made.
void Forget(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

constexpr unsigned longestBackoffMs = 2000;

}  // namespace

// Nothing is connected yet: that waits for start(), so the listener hears nothing from within the
// constructor.
PulseBackend::PulseBackend(BackendListener& listener, std::string server, Loop loop)
    : m_listener(listener), m_server(std::move(server)), m_loopState(loop) {}

PulseBackend::~PulseBackend() {
    // Both timers hold this object as their data and would otherwise fire into it after its end.
    for (const guint source : {m_retry, m_meterSettle})
        if (source) g_source_remove(source);
    // The peak streams first: they speak through the context and its loop.
    m_devices.clear();
    disconnect();
}

bool PulseBackend::LoopRuns(const std::function<void()>& iterateOnce) {
    bool ran = false;
    // Above every source of Qt's, so that one pass of its loop reaches it if GLib runs at all.
    const guint probe = g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &ran, nullptr);
    // The probe writes to a local variable, so it must not outlast this call: either it ran and
    // removed itself, or it is removed below. Removing it in both cases would name a source that
    // is already gone.
    for (int pass = 0; pass < 3 && !ran; ++pass) iterateOnce();
    if (!ran) g_source_remove(probe);
    return ran;
}

void PulseBackend::start() {
    if (m_loopState == Loop::Absent) {
        m_listener.connectionChanged(
            false,
            "The sound server cannot be reached: its client runs on GLib's main loop, which this "
            "Qt does not run (QT_NO_GLIB is set, or Qt was built without GLib).");
        return;
    }
    connect();
}

// Expects m_context to be null, as it is on a retry, since stateChanged lets the old context go
// before it sets the timer.
void PulseBackend::connect() {
    m_context = pa_context_new(m_loop.api(), "tarvello-mixer");
    pa_context_set_state_callback(m_context, &PulseBackend::OnState, this);
    pa_context_set_subscribe_callback(m_context, &PulseBackend::OnEvent, this);
    // With no server named, null lets the library choose its default. A connect that fails at once
    // is passed on by hand, so that it too leads to a retry.
    if (pa_context_connect(m_context, m_server.empty() ? nullptr : m_server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        stateChanged();
}

void PulseBackend::disconnect() {
    if (!m_context) return;
    // The callbacks go first: disconnecting changes the context's state, which would otherwise
    // reach stateChanged and set a new retry.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseBackend::retryLater() {
    if (m_retry) return;
    m_retry = g_timeout_add(m_backoffMs, &PulseBackend::OnRetry, this);
    // The wait doubles after it is used: once a ready connection is lost, the tries come after
    // 250, 500, 1000 and 2000 ms, then every 2000.
    m_backoffMs = std::min(m_backoffMs * 2, longestBackoffMs);
}

gboolean PulseBackend::OnRetry(gpointer self) {
    auto& backend = *static_cast<PulseBackend*>(self);
    // Cleared before connecting, since a connect that fails at once calls retryLater, which does
    // nothing while m_retry is set, and the tries would end there.
    backend.m_retry = 0;
    backend.connect();
    return G_SOURCE_REMOVE;
}

void PulseBackend::OnState(pa_context*, void* self) {
    static_cast<PulseBackend*>(self)->stateChanged();
}

void PulseBackend::stateChanged() {
    // A connect that fails at once may have told its failure already.
    if (!m_context) return;
    switch (pa_context_get_state(m_context)) {
        case PA_CONTEXT_READY: {
            m_connected = true;
            m_lost = false;
            m_backoffMs = 250;
            m_listener.connectionChanged(true, "");
            const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                                  PA_SUBSCRIPTION_MASK_SINK_INPUT);
            // Subscribed before the lists are asked for, so that a device that appears in between
            // is told of by an event rather than missed.
            Forget(pa_context_subscribe(m_context, mask, nullptr, nullptr));
            // One for each list below; listEnded counts them down and tells the listener when both
            // are in.
            m_listsToCome = 2;
            Forget(pa_context_get_sink_info_list(m_context, &PulseBackend::OnSink, this));
            Forget(pa_context_get_sink_input_info_list(m_context, &PulseBackend::OnStream, this));
            return;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            // Read while the context is still held, as the error belongs to it.
            const std::string why = pa_strerror(pa_context_errno(m_context));
            // Let go here, in its own state callback: libpulse holds the context until the
            // callback returns, so nothing of it outlives this call, however the retry falls.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
            // Destroys the peak streams while their context still exists. The listener gets no
            // deviceGone for these devices: the connectionChanged below stands for them all.
            m_devices.clear();
            pa_context_unref(std::exchange(m_context, nullptr));
            // Went away: so it is called until it is back.
            if (std::exchange(m_connected, false)) m_lost = true;
            // The answers to these requests will not come, and entries left here would be paired
            // with the answers of the next connection.
            m_setting.clear();
            m_listener.connectionChanged(
                false, (m_lost ? "The sound server went away (" : "No sound server (") + why +
                           "); trying again.");
            retryLater();
            return;
        }
        default:
            return;
    }
}

void PulseBackend::OnEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                           void* self) {
    static_cast<PulseBackend*>(self)->subscribed(type, index);
}

void PulseBackend::subscribed(pa_subscription_event_type_t type, std::uint32_t index) {
    // The type packs what changed and how into one value. New and changed devices are treated
    // alike: both are asked for in full.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    const bool sink = facility == PA_SUBSCRIPTION_EVENT_SINK;
    if (!sink && facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT) return;
    if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) return gone(KeyOf(sink, index));
    if (sink)
        Forget(pa_context_get_sink_info_by_index(m_context, index, &PulseBackend::OnSink, this));
    else
        Forget(pa_context_get_sink_input_info(m_context, index, &PulseBackend::OnStream, this));
}

void PulseBackend::gone(const std::string& key) {
    const auto found = m_devices.find(key);
    // Streams that streamInfo passed over were never stored, so their removal ends here
    // unannounced.
    if (found == m_devices.end()) return;
    const std::optional<std::uint32_t> sink =
        found->second.sink ? std::nullopt : std::optional(found->second.onSink);
    // Erased before its sink is looked at again, or meter would still count it as playing. Its own
    // peak stream and any waiting level go with it.
    m_devices.erase(found);
    // Its sink may play no more.
    if (sink) meterSink(*sink);
    m_listener.deviceGone(key);
}

void PulseBackend::meterSink(std::uint32_t index) {
    const std::string key = KeyOf(true, index);
    if (const auto found = m_devices.find(key); found != m_devices.end()) meter(key, found->second);
}

void PulseBackend::OnSink(pa_context*, const pa_sink_info* info, int last, void* self) {
    auto& backend = *static_cast<PulseBackend*>(self);
    if (!last && info) backend.sinkInfo(info);
    // Not zero at the end of a list and also on an error, such as a device that went before it
    // could be asked about, so a failed list does not hold up the count.
    if (last) backend.listEnded();
}

void PulseBackend::OnStream(pa_context*, const pa_sink_input_info* info, int last, void* self) {
    auto& backend = *static_cast<PulseBackend*>(self);
    if (!last && info) backend.streamInfo(info);
    if (last) backend.listEnded();
}

// The end of a list, or of a single device's information, which ends the same way.
void PulseBackend::listEnded() {
    // Requests for single devices go out after the two lists and are answered after them, so their
    // ends find the count at zero and announce nothing.
    if (m_listsToCome > 0 && --m_listsToCome == 0) m_listener.devicesListed();
}

void PulseBackend::sinkInfo(const pa_sink_info* info) {
    const std::string key = KeyOf(true, info->index);
    // Made if new, otherwise updated in place, so that a meter, a set under way and a waiting
    // level outlast the update.
    Device& device = m_devices[key];
    device.volume = info->volume;
    device.sink = true;
    device.index = info->index;
    device.monitor = info->monitor_source;
    device.running = info->state == PA_SINK_RUNNING;
    // Comes after the fields above, which it reads, as do the streams' own calls below through
    // this sink.
    meter(key, device);
    // Its streams play, or stop, with it.
    for (auto& [other, stream] : m_devices)
        if (!stream.sink && stream.onSink == info->index) meter(other, stream);
    DeviceState state;
    state.key = key;
    state.kind = ChannelSettings::Kind::Sink;
    state.order = info->index;
    state.name = info->name ? info->name : "";
    state.description = info->description ? info->description : state.name;
    state.iconName = Property(info->proplist, PA_PROP_DEVICE_ICON_NAME);
    state.levelDb = LevelOf(info->volume);
    state.muted = info->mute != 0;
    m_listener.devicePresent(state);
}

void PulseBackend::streamInfo(const pa_sink_input_info* info) {
    // A stream whose volume cannot be set (a peak meter's, say) is no channel.
    if (!info->has_volume || !info->volume_writable) return;
    const std::string key = KeyOf(false, info->index);
    Device& device = m_devices[key];
    device.volume = info->volume;
    device.sink = false;
    device.index = info->index;
    device.onSink = info->sink;
    device.corked = info->corked != 0;
    meter(key, device);
    // This stream may be the first to play into the sink, or the last to be corked.
    meterSink(info->sink);
    DeviceState state;
    state.key = key;
    state.kind = ChannelSettings::Kind::Stream;
    state.order = info->index;
    state.name = Property(info->proplist, PA_PROP_APPLICATION_NAME);
    if (state.name.empty()) state.name = info->name ? info->name : "";
    state.description = state.name;
    state.iconName = Property(info->proplist, PA_PROP_APPLICATION_ICON_NAME);
    state.levelDb = LevelOf(info->volume);
    state.muted = info->mute != 0;
    m_listener.devicePresent(state);
}

void PulseBackend::setLevel(const std::string& key, double levelDb) {
    const auto found = m_devices.find(key);
    if (found == m_devices.end() || !m_context || !m_connected || std::isnan(levelDb)) return;
    Device& device = found->second;
    // Every channel scaled together, so that the loudest is at the level and the balance stays.
    pa_cvolume volume = device.volume;
    // Silence has no balance to keep: every channel starts at 1, and so all end equal at the new
    // level.
    if (pa_cvolume_max(&volume) == PA_VOLUME_MUTED) pa_cvolume_set(&volume, volume.channels, 1);
    // Channels at 40000 and 20000, brought to 30000, become 30000 and 15000.
    pa_cvolume_scale(&volume, pa_sw_volume_from_dB(levelDb));
    device.volume = volume;
    // One set at a time to a device: against a server slower than the sets come, the newest
    // goes once the last is answered, and no queue of old levels builds up behind it.
    if (device.setting) {
        // Replaces any level already waiting: of -30, -20 and -10 dB asked for in a row, -30 is
        // sent, -20 is dropped and -10 follows the answer.
        device.waiting = volume;
        return;
    }
    send(key, device, volume);
}

void PulseBackend::send(const std::string& key, Device& device, const pa_cvolume& volume) {
    pa_operation* operation =
        device.sink ? pa_context_set_sink_volume_by_index(m_context, device.index, &volume,
                                                          &PulseBackend::OnSet, this)
                    : pa_context_set_sink_input_volume(m_context, device.index, &volume,
                                                       &PulseBackend::OnSet, this);
    // With no request made no answer will come, so the device is not marked as setting: it would
    // hold back every later level.
    if (!operation) return;
    pa_operation_unref(operation);
    device.setting = true;
    m_setting.push_back({key, true});
}

// A mute goes at once, since quieter is always allowed; an un-mute only after every level
// asked before it, which the server then takes first, as it takes its requests in order.
void PulseBackend::setMuted(const std::string& key, bool muted) {
    const auto found = m_devices.find(key);
    if (found == m_devices.end() || !m_context || !m_connected) return;
    Device& device = found->second;
    // The waiting level goes now, even if an earlier one is still unanswered. A mute leaves it
    // waiting, to be sent by answered().
    if (!muted)
        if (const std::optional<pa_cvolume> next = std::exchange(device.waiting, std::nullopt))
            send(key, device, *next);
    pa_operation* operation =
        device.sink ? pa_context_set_sink_mute_by_index(m_context, device.index, muted ? 1 : 0,
                                                        &PulseBackend::OnSet, this)
                    : pa_context_set_sink_input_mute(m_context, device.index, muted ? 1 : 0,
                                                     &PulseBackend::OnSet, this);
    if (!operation) return;
    pa_operation_unref(operation);
    // Queued although nothing waits on it, since each answer takes the front entry; false keeps it
    // from releasing the device's level.
    m_setting.push_back({key, false});
}

void PulseBackend::setMetered(const std::string& key, bool metered) {
    const auto found = m_devices.find(key);
    if (found == m_devices.end()) return;
    found->second.metered = metered;
    meter(key, found->second);
}

// Brings the peak stream in line with the device's present state, and may be called at any time:
// where nothing has changed it leaves a running stream alone. It adds and removes no devices, so
// callers may loop over m_devices around it.
void PulseBackend::meter(const std::string& key, Device& device) {
    const Device* sink = &device;
    if (!device.sink) {
        const auto found = m_devices.find(KeyOf(true, device.onSink));
        sink = found == m_devices.end() ? nullptr : &found->second;
    }
    // A sink plays while a stream plays into it: a monitor being read may keep it running.
    const bool plays =
        sink && sink->running && !device.corked &&
        (!device.sink || std::any_of(m_devices.begin(), m_devices.end(), [&](const auto& other) {
            return !other.second.sink && !other.second.corked &&
                   other.second.onSink == device.index;
        }));
    // The order matters: sink may be null, but then plays is false and the monitor is not looked
    // at.
    if (!device.metered || !m_context || !m_connected || !plays ||
        sink->monitor == PA_INVALID_INDEX) {
        device.peaks.reset();
        device.meterWantedUs.reset();
        return;
    }
    // Moved to another sink: read that one's monitor.
    if (device.peaks && device.peaks->monitor() == sink->monitor) return;
    const gint64 now = g_get_monotonic_time();
    // Set when first wanted and kept until no longer wanted, so repeated calls do not put the
    // start off, and a stream that moves after the wait is over changes monitors at once.
    if (!device.meterWantedUs) device.meterWantedUs = now;
    if (const gint64 due = *device.meterWantedUs + MeterSettleMs * 1000; now < due) {
        // Those wanted later are due later: the timer for the first one wanted serves them all.
        if (!m_meterSettle)
            m_meterSettle = g_timeout_add(static_cast<guint>((due - now + 999) / 1000),
                                          &PulseBackend::OnMeterSettled, this);
        return;
    }
    // The key is copied into the callback, as the caller's may be a temporary. Assigning here also
    // ends a stream on the former monitor.
    device.peaks = std::make_unique<PeakStream>(
        m_context, sink->monitor,
        device.sink ? std::nullopt : std::optional<std::uint32_t>(device.index),
        [this, key](double dbfs) { m_listener.devicePeak(key, dbfs); });
}

gboolean PulseBackend::OnMeterSettled(gpointer self) {
    auto& backend = *static_cast<PulseBackend*>(self);
    // Cleared first, so that a device not yet due, say with 40 ms to go, can set the timer again
    // from within the loop.
    backend.m_meterSettle = 0;
    for (auto& [key, device] : backend.m_devices) backend.meter(key, device);
    return G_SOURCE_REMOVE;
}

// Whether the set succeeded is not looked at: a refused one frees the device for its next level
// just the same.
void PulseBackend::OnSet(pa_context*, int, void* self) {
    static_cast<PulseBackend*>(self)->answered();
}

void PulseBackend::answered() {
    if (m_setting.empty()) return;
    // Moved out of the queue before anything is sent, as send() adds to it; the key used below
    // belongs to this copy.
    const Setting answer = std::move(m_setting.front());
    m_setting.pop_front();
    if (!answer.level) return;
    const std::string& key = answer.key;
    const auto found = m_devices.find(key);
    // The device may have gone since it was asked; its entry is taken off all the same, to keep
    // the queue in step with the answers.
    if (found == m_devices.end()) return;
    Device& device = found->second;
    device.setting = false;
    // Sending marks the device as setting again, so levels asked for meanwhile wait for this
    // answer in turn.
    if (const std::optional<pa_cvolume> next = std::exchange(device.waiting, std::nullopt))
        send(key, device, *next);
}

}  // namespace mixer
