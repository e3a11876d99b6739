#include "ProtectedOutput.h"

#include "PipeWireInterface.h"

#include <pipewire/data-loop.h>
#include <pipewire/extensions/metadata.h>
#include <pipewire/keys.h>
#include <pipewire/loop.h>
#include <pipewire/pipewire.h>
#include <pipewire/properties.h>
#include <spa/param/audio/format-utils.h>
#include <spa/param/props.h>
#include <spa/utils/defs.h>
#include <spa/utils/keys.h>
#include <spa/utils/type-info.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

namespace safe {

namespace {

// The safe sink's marks for the session manager's script, which mutes the real sink of a safe
// sink that goes without having handed it back.
constexpr const char* SafeSinkOf = "tarvello.safe-output.sink";
constexpr const char* HandedBack = "tarvello.safe-output.handed-back";

// The most frames a cycle carries: PipeWire's largest quantum.
constexpr std::size_t MostFrames = 8192;

// The tolerance is absolute up to 1 and relative to b above it: 0.99995 counts as 1, 0.9998 does
// not. Volumes come back from the server as floats, so exact comparison would miss our own
// settings.
bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

// An empty list matches nothing, not even another empty one, so a volume list that was never set
// can't pass for a match.
bool AllNear(const std::vector<float>& values, const std::vector<float>& to) {
    return !values.empty() && values.size() == to.size() &&
           std::equal(values.begin(), values.end(), to.begin(), Near);
}

// True for an empty list too: a sink that reported no volumes counts as being at 0 dB.
bool AllUnity(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return Near(v, 1.0f); });
}

// A list shorter than the channels repeats its last value: {0.5} gives 0.5 for channel 0 and for
// channel 1. No list at all means no attenuation.
float ChannelOf(const std::vector<float>& values, std::size_t channel) {
    if (values.empty()) return 1.0f;
    return values[std::min(channel, values.size() - 1)];
}

// A channel position of the server's short names (FL, FR, ...), or unknown.
std::uint32_t PositionNamed(const std::string& name) {
    // The table ends at a null name. Its entries are long, colon-separated names, so only the part
    // after the last colon is compared.
    for (const spa_type_info* info = spa_type_audio_channel; info->name; ++info) {
        const char* shortName = std::strrchr(info->name, ':');
        if (shortName && name == shortName + 1) return info->type;
    }
    return SPA_AUDIO_CHANNEL_UNKNOWN;
}

// "FL,FR" or "[ FL FR ]", as the server's nodes give their channels.
std::vector<std::uint32_t> PositionsOf(const char* text) {
    // Null text becomes an empty list, which the caller takes as no positions given.
    std::string names(text ? text : "");
    std::replace_if(
        names.begin(), names.end(), [](char c) { return c == ',' || c == '[' || c == ']'; }, ' ');
    std::istringstream in(names);
    std::vector<std::uint32_t> positions;
    // A name that isn't recognised still takes its place as unknown, so the channel count and
    // order hold. Names past MostChannels are left out.
    for (std::string name; in >> name && positions.size() < SharedLevels::MostChannels;)
        positions.push_back(PositionNamed(name));
    return positions;
}

// Escapes just quotes and backslashes: a"b becomes "a\"b". The result is also compared as text in
// takeOver, so its form must stay the same from call to call.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// The listener's data pointer is this object's address, so it is held by unique_ptr and never
// moved. The destructor body runs before the members go, so the hook is still there while the
// stream is destroyed.
struct ProtectedOutput::Stream {
    ProtectedOutput* owner = nullptr;
    bool capture = false;
    pw_stream* stream = nullptr;
    spa_hook listener{};

    // Stays SPA_ID_INVALID until the server has given the stream a node.
    std::uint32_t nodeId() const { return stream ? pw_stream_get_node_id(stream) : SPA_ID_INVALID; }
    ~Stream() {
        if (stream) pw_stream_destroy(stream);
    }
};

// One wait of after(). It lives on the heap because the timer keeps its address while m_timers
// grows and shrinks.
struct ProtectedOutput::Pending {
    ProtectedOutput* owner = nullptr;
    std::function<void()> then;
    spa_source* source = nullptr;
};

// The events of both streams: the sink's alone carries the audio through.
const pw_stream_events ProtectedOutput::StreamEvents = [] {
    pw_stream_events all{};
    all.version = PW_VERSION_STREAM_EVENTS;
    all.state_changed = [](void* data, pw_stream_state, pw_stream_state state, const char* error) {
        const auto* stream = static_cast<Stream*>(data);
        stream->owner->streamState(stream->capture, state, error);
    };
    all.param_changed = [](void* data, std::uint32_t id, const spa_pod* param) {
        const auto* stream = static_cast<Stream*>(data);
        stream->owner->streamParam(stream->capture, id, param);
    };
    all.process = [](void* data) {
        const auto* stream = static_cast<Stream*>(data);
        if (stream->capture) stream->owner->process(stream->stream);
    };
    return all;
}();

ProtectedOutput::ProtectedOutput(mixer::SafeOutputSettings settings, pw_loop* loop, Log log)
    : m_settings(std::move(settings)), m_loop(loop), m_log(std::move(log)) {}

// Timers, listeners and streams all hold a pointer to this object, so they have to go before its
// members do.
ProtectedOutput::~ProtectedOutput() {
    detach();
}

void ProtectedOutput::attach(pw_core* core, pw_registry* registry, pw_data_loop* dataLoop,
                             Graph* graph) {
    m_core = core;
    m_registry = registry;
    m_dataLoop = dataLoop;
    m_graph = graph;
    m_streamVolumes = std::make_unique<StreamVolumes>(m_loop, registry, m_settings.rise, m_log);
    graphChanged();
}

void ProtectedOutput::detach() {
    for (const auto& timer : m_timers) DestroySource(m_loop, timer->source);
    m_timers.clear();
    destroyStreams();
    dropRealSink();
    m_streamVolumes.reset();
    m_core = nullptr;
    m_registry = nullptr;
    m_dataLoop = nullptr;
    m_graph = nullptr;
    m_tookDefault = false;
    m_started = false;
}

void ProtectedOutput::metadataLost() {
    // What was asked through it went with it: the default output and the moves are asked again
    // through the next.
    m_tookDefault = false;
    m_moving.clear();
}

// Runs an action once on the main loop. The wait must be above 0, since 0 would leave the timer
// disarmed and the action would never run.
void ProtectedOutput::after(std::uint32_t milliseconds, std::function<void()> then) {
    auto pending = std::make_unique<Pending>();
    pending->owner = this;
    pending->then = std::move(then);
    pending->source = AddTimer(
        m_loop,
        [](void* data, std::uint64_t) {
            // Erasing the entry destroys due, so the owner and the action are taken out of it
            // first. The action runs last, when m_timers is consistent again, because it may
            // itself call after().
            auto* due = static_cast<Pending*>(data);
            ProtectedOutput* owner = due->owner;
            const std::function<void()> action = std::move(due->then);
            DestroySource(owner->m_loop, due->source);
            std::erase_if(owner->m_timers, [&](const auto& timer) { return timer.get() == due; });
            action();
        },
        pending.get());
    ArmTimer(m_loop, pending->source, milliseconds);
    m_timers.push_back(std::move(pending));
}

void ProtectedOutput::graphChanged() {
    if (!m_graph) return;
    const GraphNode* real = m_graph->nodeNamed(m_settings.sink, "Audio/Sink");
    if (m_realNode && (!real || real->id != m_realId)) {
        m_log("the real sink " + m_settings.sink + " is gone: waiting for it");
        dropRealSink();
        dropPlayback();
    }
    if (!m_realNode && real && !m_ending) bindRealSink(*real);
    takeOver();
    if (m_streamVolumes)
        m_streamVolumes->follow(*m_graph, m_capture ? m_capture->nodeId() : SPA_ID_INVALID);
}

void ProtectedOutput::bindRealSink(const GraphNode& node) {
    m_realId = node.id;
    const auto registry = InterfaceOf<pw_registry_methods>(m_registry);
    m_realNode = static_cast<pw_node*>(
        registry.methods->bind(registry.data, node.id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    if (!m_realNode) {
        m_log("could not bind the real sink " + m_settings.sink + ": " + std::strerror(errno));
        m_realId = 0;
        return;
    }
    static const pw_node_events events = [] {
        pw_node_events all{};
        all.version = PW_VERSION_NODE_EVENTS;
        all.info = [](void* data, const pw_node_info* info) {
            static_cast<ProtectedOutput*>(data)->realSinkInfo(info);
        };
        all.param = [](void* data, int, std::uint32_t id, std::uint32_t, std::uint32_t,
                       const spa_pod* param) {
            if (id == SPA_PARAM_Props)
                static_cast<ProtectedOutput*>(data)->realSinkProps(ReadVolumeProps(param));
        };
        return all;
    }();
    const auto real = InterfaceOf<pw_node_methods>(m_realNode);
    real.methods->add_listener(real.data, &m_realListener, &events, this);
    std::uint32_t ids[] = {SPA_PARAM_Props};
    real.methods->subscribe_params(real.data, ids, 1);
}

void ProtectedOutput::dropRealSink() {
    if (m_realNode) {
        spa_hook_remove(&m_realListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(m_realNode));
    }
    m_realNode = nullptr;
    m_realId = 0;
    m_realKnown = false;
    m_raise = Raise::Waiting;
    // A raise asked of the sink that went must not be taken by one that comes.
    ++m_realGeneration;
}

void ProtectedOutput::realSinkInfo(const pw_node_info* info) {
    // The channel layout is fixed by the first info with properties. Later infos only serve to
    // make the playback stream again after the real sink went away and came back.
    if (!info->props || m_capture) {
        if (m_capture && !m_playback) connectPlayback();
        return;
    }
    const char* description = spa_dict_lookup(info->props, PW_KEY_NODE_DESCRIPTION);
    m_realDescription = description ? description : m_settings.sink;
    m_positions = PositionsOf(spa_dict_lookup(info->props, SPA_KEY_AUDIO_POSITION));
    if (m_positions.empty()) {
        const char* count = spa_dict_lookup(info->props, SPA_KEY_AUDIO_CHANNELS);
        // Without positions the count decides: missing or "2" gives FL and FR, "6" gives six
        // unknown channels, text that isn't a number reads as 0 and becomes 1, and "100" is held
        // to 64.
        const int channels = count ? std::atoi(count) : 2;
        m_positions.assign(static_cast<std::size_t>(std::clamp(channels, 1, 64)),
                           SPA_AUDIO_CHANNEL_UNKNOWN);
        if (m_positions.size() == 2) m_positions = {SPA_AUDIO_CHANNEL_FL, SPA_AUDIO_CHANNEL_FR};
    }
    createStreams();
}

void ProtectedOutput::realSinkProps(const VolumeProps& props) {
    const bool first = !m_realKnown;
    if (!props.channelVolumes.empty()) m_realVolumes = props.channelVolumes;
    if (props.mute) m_realMuted = *props.mute;
    m_realKnown = true;
    if (m_ending) {
        if (!m_handedVolumes.empty() && AllNear(m_realVolumes, m_handedVolumes)) handBack();
        return;
    }
    if (m_raise == Raise::Raising && AllUnity(m_realVolumes) && !m_realMuted) {
        // The real sink is at 0 dB: the level comes back up under the rule.
        std::fill(m_compensationDb.begin(), m_compensationDb.end(), 0.0);
        publish();
        m_raise = Raise::Done;
    } else if (m_raise == Raise::Done && (!AllUnity(m_realVolumes) || m_realMuted)) {
        // Another program set the real sink: the setting moves onto the safe sink, where it
        // rises under the rule, and the real sink goes back to 0 dB.
        // The safe sink reads what is heard: no more than its ceiling.
        if (m_capture && m_capture->stream) {
            std::vector<float> folded(m_positions.size());
            for (std::size_t channel = 0; channel < folded.size(); ++channel)
                folded[channel] =
                    std::min(ChannelOf(m_sinkVolumes, channel) * ChannelOf(m_realVolumes, channel),
                             AmplitudeOf(m_settings.ceiling));
            m_sinkVolumes = folded;
            m_sinkMuted = m_sinkMuted || m_realMuted;
            setOwnVolumes(*m_capture, folded, m_sinkMuted);
            publish();
        }
        const bool louder = !m_realMuted && std::all_of(m_realVolumes.begin(), m_realVolumes.end(),
                                                        [](float volume) { return volume >= 1; });
        if (louder) {
            // Heard louder until it is undone, and nothing here to wait for: at once.
            m_raise = Raise::Raising;
            setRealSink(std::vector<float>(m_positions.size(), 1.0f), false);
        } else {
            raiseRealSinkOnceHeard();
        }
    } else if (first) {
        takeOver();
    }
}

void ProtectedOutput::createStreams() {
    if (m_capture || !m_core) return;
    const std::size_t channels = m_positions.size();
    m_ramps.assign(channels, LevelRamp(m_rate, m_settings.rise, m_settings.ceiling, -INFINITY));
    m_rampRate = m_rate;
    m_rampGeneration = m_levels->generation.load() - 1;
    m_scratch.assign(MostFrames * channels, 0.0f);
    m_sinkVolumes.assign(channels, 1.0f);
    m_outputVolumes.assign(channels, 1.0f);
    m_compensationDb.assign(channels, 0.0);
    m_closing = false;

    const std::string description =
        m_settings.description.empty() ? m_realDescription + " (safe)" : m_settings.description;
    pw_properties* props = pw_properties_new(
        PW_KEY_MEDIA_CLASS, "Audio/Sink", PW_KEY_NODE_NAME, m_settings.name.c_str(),
        PW_KEY_NODE_DESCRIPTION, description.c_str(), PW_KEY_NODE_GROUP, group().c_str(),
        "node.link-group", group().c_str(), PW_KEY_NODE_VIRTUAL, "true", SafeSinkOf,
        m_settings.sink.c_str(), nullptr);
    m_capture = std::make_unique<Stream>();
    m_capture->owner = this;
    m_capture->capture = true;
    m_capture->stream = pw_stream_new(m_core, m_settings.name.c_str(), props);
    if (!m_capture->stream) {
        m_log("could not make " + streamName(true));
        m_capture.reset();
        return;
    }
    pw_stream_add_listener(m_capture->stream, &m_capture->listener, &StreamEvents, m_capture.get());
    connectStream(*m_capture, PW_DIRECTION_INPUT);
    connectPlayback();
    after(RestoreWaitMs, [this] { startLevel(); });
}

void ProtectedOutput::connectPlayback() {
    if (m_playback || !m_capture || !m_realNode || !m_core) return;
    const std::string name = m_settings.name + ".output";
    const std::string media = "Safe output to " + m_settings.sink;
    pw_properties* props =
        pw_properties_new(PW_KEY_MEDIA_CLASS, "Stream/Output/Audio", PW_KEY_NODE_NAME, name.c_str(),
                          PW_KEY_MEDIA_NAME, media.c_str(), PW_KEY_NODE_DESCRIPTION, media.c_str(),
                          PW_KEY_NODE_GROUP, group().c_str(), "node.link-group", group().c_str(),
                          PW_KEY_TARGET_OBJECT, m_settings.sink.c_str(), PW_KEY_NODE_DONT_RECONNECT,
                          "true", PW_KEY_STREAM_DONT_REMIX, "true", nullptr);
    m_playback = std::make_unique<Stream>();
    m_playback->owner = this;
    m_playback->stream = pw_stream_new(m_core, name.c_str(), props);
    if (!m_playback->stream) {
        m_log("could not make " + streamName(false));
        m_playback.reset();
        return;
    }
    pw_stream_add_listener(m_playback->stream, &m_playback->listener, &StreamEvents,
                           m_playback.get());
    connectStream(*m_playback, PW_DIRECTION_OUTPUT);
    m_playbackStream = m_playback->stream;
}

void ProtectedOutput::connectStream(Stream& stream, pw_direction direction) {
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.channels = static_cast<std::uint32_t>(m_positions.size());
    std::copy(m_positions.begin(), m_positions.end(), info.position);
    std::uint8_t buffer[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer, sizeof buffer);
    const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    const auto flags = static_cast<pw_stream_flags>(
        PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (const int failed = pw_stream_connect(stream.stream, direction, PW_ID_ANY, flags, params, 1);
        failed < 0)
        m_log("could not connect " + streamName(stream.capture) + ": " + std::strerror(-failed));
}

void ProtectedOutput::dropPlayback() {
    // The data thread lets go of the stream before it goes.
    m_playbackStream = nullptr;
    // An empty call that blocks until the data thread has run it. By then a process() that had
    // loaded the old pointer has finished, and later ones load null, so the stream can be
    // destroyed.
    if (m_dataLoop && m_playback)
        pw_data_loop_invoke(
            m_dataLoop,
            [](spa_loop*, bool, std::uint32_t, const void*, std::size_t, void*) { return 0; }, 0,
            nullptr, 0, true, nullptr);
    m_playback.reset();
}

void ProtectedOutput::destroyStreams() {
    dropPlayback();
    m_capture.reset();
    m_moving.clear();
    m_levelGiven = false;
    m_ownVolumes.clear();
}

void ProtectedOutput::streamState(bool capture, pw_stream_state state, const char* error) {
    if (state == PW_STREAM_STATE_ERROR)
        m_log(streamName(capture) + " failed: " + (error ? error : "no reason given"));
    takeOver();
}

void ProtectedOutput::streamParam(bool capture, std::uint32_t id, const spa_pod* param) {
    if (id == SPA_PARAM_Format && param && capture) {
        spa_audio_info_raw info{};
        // Only the sink's format sets the rate. The data thread notices the change at its next
        // cycle and rebuilds its ramps.
        if (spa_format_audio_raw_parse(param, &info) >= 0 && info.rate > 0) m_rate = info.rate;
    } else if (id == SPA_PARAM_Props && param) {
        streamProps(capture, ReadVolumeProps(param));
    }
}

void ProtectedOutput::streamProps(bool capture, const VolumeProps& props) {
    Stream* stream = capture ? m_capture.get() : m_playback.get();
    if (!stream || !stream->stream) return;
    std::vector<float>& volumes = capture ? m_sinkVolumes : m_outputVolumes;
    bool& muted = capture ? m_sinkMuted : m_outputMuted;
    if (!props.channelVolumes.empty()) volumes = props.channelVolumes;
    if (props.mute) muted = *props.mute;
    // Two reports don't count as a level given from elsewhere: 100 %, where a sink with nothing
    // restored starts, and the echo of what setOwnVolumes set.
    if (capture && !props.channelVolumes.empty() && !AllUnity(props.channelVolumes) &&
        !AllNear(props.channelVolumes, m_ownVolumes))
        m_levelGiven = true;

    // Each new setting is taken by the stream's converter as its own, so it is undone there:
    // the ramp applies it, and only the ramp. Above the ceiling, it is set back to the ceiling,
    // so that every mixer shows what is heard; the stream into the real sink may only lower
    // what the sink's setting lets through.
    const float highest = capture ? AmplitudeOf(m_settings.ceiling) : 1.0f;
    // If the ceiling's amplitude is 0.5, a setting of 0.8 is stored and shown as 0.5, while 0.3
    // stays as it is.
    for (float& volume : volumes) volume = std::min(volume, highest);
    if (!props.channelVolumes.empty() || props.mute) setOwnVolumes(*stream, volumes, std::nullopt);
    publish();
}

void ProtectedOutput::setOwnVolumes(Stream& stream, const std::vector<float>& volumes,
                                    std::optional<bool> mute) {
    // Noted before the controls are set, so that the report they cause is recognised as our own in
    // streamProps.
    if (&stream == m_capture.get()) m_ownVolumes = volumes;
    std::vector<float> copy = volumes;
    std::vector<float> unity(volumes.size(), 1.0f);
    float off = 0;
    const auto count = static_cast<std::uint32_t>(volumes.size());
    // channelVolumes is what mixers show, softVolumes what the converter multiplies by. Keeping
    // the latter at 1, and the soft mute off, leaves both level and mute to the ramp; otherwise
    // the volume would be applied twice. Without a mute argument the shown mute stays as it is.
    // The final 0 ends the argument list.
    if (mute) {
        float muted = *mute ? 1.0f : 0.0f;
        pw_stream_set_control(stream.stream, SPA_PROP_channelVolumes, count, copy.data(),
                              SPA_PROP_mute, 1, &muted, SPA_PROP_softVolumes, count, unity.data(),
                              SPA_PROP_softMute, 1, &off, 0);
    } else {
        pw_stream_set_control(stream.stream, SPA_PROP_channelVolumes, count, copy.data(),
                              SPA_PROP_softVolumes, count, unity.data(), SPA_PROP_softMute, 1, &off,
                              0);
    }
}

// The generation goes up last, after all the targets: a data thread that sees the new number also
// sees the values that belong to it. Main loop code must call this after changing anything that
// targetDb or the mute is made from.
void ProtectedOutput::publish() {
    SharedLevels& shared = *m_levels;
    for (std::size_t channel = 0; channel < m_positions.size(); ++channel)
        shared.targetDb[channel].store(targetDb(channel));
    shared.muted.store(m_sinkMuted || m_outputMuted || m_closing);
    shared.generation.fetch_add(1);
}

// Adding decibels multiplies amplitudes: the sink at 0.5 and the stream at 0.5 give -6.02 - 6.02 =
// -12.04 dB, and the compensation is added to that. The ceiling is not applied here.
double ProtectedOutput::targetDb(std::size_t channel) const {
    return DbOf(ChannelOf(m_sinkVolumes, channel)) + DbOf(ChannelOf(m_outputVolumes, channel)) +
           (channel < m_compensationDb.size() ? m_compensationDb[channel] : 0.0);
}

void ProtectedOutput::startLevel() {
    // A sink the session manager restored a level for starts there. One it restored nothing
    // for would start at 100 %: it starts at what the real sink was set to instead, so that
    // taking the streams over changes nothing heard.
    if (!m_capture || !m_capture->stream || m_ending) return;
    if (!m_levelGiven && m_realKnown) {
        // At the ceiling where the real sink was louder: the safe sink reads what is heard.
        std::vector<float> volumes(m_positions.size());
        for (std::size_t channel = 0; channel < volumes.size(); ++channel)
            volumes[channel] =
                std::min(ChannelOf(m_realVolumes, channel), AmplitudeOf(m_settings.ceiling));
        m_sinkVolumes = volumes;
        setOwnVolumes(*m_capture, volumes, std::nullopt);
        publish();
    }
    m_started = true;
    takeOver();
}

void ProtectedOutput::takeOver() {
    if (m_ending || !m_started || !m_graph || !m_capture || !m_playback || !m_realNode) return;
    const std::uint32_t captureId = m_capture->nodeId();
    const std::uint32_t playbackId = m_playback->nodeId();
    const auto safe = m_graph->nodes.find(captureId);
    if (playbackId == SPA_ID_INVALID || safe == m_graph->nodes.end()) return;
    if (m_settings.makeDefault && !m_tookDefault && m_graph->metadata) {
        const std::string ours = "{ \"name\": " + JsonString(m_settings.name) + " }";
        // The first one seen is given back: a default taken again, after the session manager
        // or the server started anew, finds its own or none.
        if (!m_keptDefaultBefore && m_graph->configuredDefaultSink != ours) {
            m_defaultBefore = m_graph->configuredDefaultSink;
            m_keptDefaultBefore = true;
        }
        m_graph->setDefaultSink(ours);
        m_tookDefault = true;
    }
    bool others = false;
    std::set<std::string> intoReal;
    m_graph->forEachInto(m_realId, "Stream/Output/Audio", [&](const GraphNode& stream) {
        if (stream.id == playbackId) return;
        others = true;
        intoReal.insert(stream.serial);
        if (m_settings.takeStreams && m_moving.insert(stream.serial).second)
            m_graph->moveStream(stream.id, safe->second);
    });
    // A stream no longer into the real sink has moved, or gone: should it come back, by a move,
    // a target or an id used again, it is taken again.
    std::erase_if(m_moving, [&](const std::string& serial) { return !intoReal.contains(serial); });
    if (!others && m_raise == Raise::Waiting && m_realKnown) raiseRealSink();
}

void ProtectedOutput::raiseRealSink() {
    if (AllUnity(m_realVolumes) && !m_realMuted) {
        m_raise = Raise::Done;
        return;
    }
    // What the real sink takes off is taken off here first, so that raising it to 0 dB raises
    // nothing heard; then the level rises back under the rule.
    for (std::size_t channel = 0; channel < m_compensationDb.size(); ++channel)
        m_compensationDb[channel] =
            m_realMuted ? -INFINITY : DbOf(ChannelOf(m_realVolumes, channel));
    publish();
    raiseRealSinkOnceHeard();
}

// The level was just lowered here by what the real sink takes off: once that is heard, the real
// sink goes to 0 dB, and when it reports so, the level rises back under the rule.
void ProtectedOutput::raiseRealSinkOnceHeard() {
    m_raise = Raise::Lowering;
    after(fallHeardMs(), [this, generation = m_realGeneration] {
        if (generation != m_realGeneration) return;
        m_raise = Raise::Raising;
        setRealSink(std::vector<float>(m_positions.size(), 1.0f), false);
    });
}

// How long a fall set now takes to be heard: the next cycle applies it, over the de-click, and the
// output plays it a cycle later; a cycle more and 5 ms to spare.
std::uint32_t ProtectedOutput::fallHeardMs() const {
    // At 1024 frames and 48000 Hz a cycle is 21.33 ms, so the wait is DeclickMs + 64 + 5 ms, with
    // the fraction cut off. It uses the length of the latest cycle.
    const double cycleMs = 1000.0 * static_cast<double>(m_levels->cycleFrames.load()) / m_rate;
    return static_cast<std::uint32_t>(LevelRamp::DeclickMs + 3 * cycleMs + 5);
}

// Only sends a request; m_realVolumes changes when the sink reports back. The buffer backs the
// built parameter and must outlive the call.
void ProtectedOutput::setRealSink(const std::vector<float>& volumes, bool mute) {
    if (!m_realNode) return;
    VolumeProps props;
    props.channelVolumes = volumes;
    props.mute = mute;
    std::vector<std::uint8_t> buffer;
    const auto real = InterfaceOf<pw_node_methods>(m_realNode);
    real.methods->set_param(real.data, SPA_PARAM_Props, 0, BuildVolumeProps(props, buffer));
}

// Sets off the way back and returns; done comes later, or before this returns if there is nothing
// to hand over.
void ProtectedOutput::end(std::function<void()> done) {
    // From here on takeOver, startLevel and new bindings of the real sink are blocked, so nothing
    // moves streams back to the safe sink.
    m_ending = true;
    m_done = std::move(done);
    if (m_tookDefault && m_graph) {
        m_graph->setDefaultSink(m_defaultBefore);
    }
    if (!m_realNode || !m_capture || !m_realKnown) {
        finishEnd();
        return;
    }
    // The real sink is set to what is heard, then the streams go back: nothing heard rises on
    // the way, and for a moment it is quieter.
    const bool muted = m_sinkMuted || m_outputMuted;
    m_handedVolumes.assign(m_positions.size(), 0.0f);
    for (std::size_t channel = 0; channel < m_positions.size(); ++channel) {
        // The lower of heard and target is taken: with a target of -6 dB and a ramp that has only
        // reached -20 dB, the real sink at 1.0 is set to 0.1. When muted, the heard level says
        // nothing about the setting, so the target is kept and the mute is sent separately.
        const double target = std::min(targetDb(channel), m_settings.ceiling);
        const double heard = m_levels->heardDb[channel].load();
        const double level = !muted && std::isfinite(heard) ? std::min(heard, target) : target;
        m_handedVolumes[channel] = AmplitudeOf(level) * ChannelOf(m_realVolumes, channel);
    }
    setRealSink(m_handedVolumes, muted || m_realMuted);
    after(EndWaitMs, [this] {
        // An empty m_done means the hand-back has already finished.
        if (!m_done) return;
        m_log("the real sink did not take the level it was given: the streams stay");
        finishEnd();
    });
}

void ProtectedOutput::handBack() {
    // The real sink plays the level now; this output falls silent before the streams move, so
    // that they are never heard twice over, through both, while they move: for a moment the
    // sound stops instead.
    m_handedVolumes.clear();
    m_closing = true;
    publish();
    after(fallHeardMs(), [this] {
        const std::uint32_t captureId = m_capture ? m_capture->nodeId() : SPA_ID_INVALID;
        const GraphNode* real =
            m_graph ? m_graph->nodeNamed(m_settings.sink, "Audio/Sink") : nullptr;
        if (real && captureId != SPA_ID_INVALID)
            m_graph->forEachInto(captureId, "Stream/Output/Audio", [&](const GraphNode& stream) {
                m_graph->moveStream(stream.id, *real);
                m_handed.push_back(stream.id);
            });
        waitForStreamsGone(EndWaitMs / StreamsGoneCheckMs);
    });
}

// Moves are requests too, and the graph shows when they are done. Destroying the sink earlier
// would cut off streams still linked to it. When the checks run out, the end goes on anyway.
void ProtectedOutput::waitForStreamsGone(std::uint32_t checksLeft) {
    bool any = false;
    if (m_graph && m_capture)
        m_graph->forEachInto(m_capture->nodeId(), "Stream/Output/Audio",
                             [&](const GraphNode&) { any = true; });
    if (!any || checksLeft == 0) {
        finishEnd();
        return;
    }
    after(StreamsGoneCheckMs, [this, checksLeft] { waitForStreamsGone(checksLeft - 1); });
}

void ProtectedOutput::finishEnd() {
    // The session manager's script mutes the real sink of a safe sink that goes without this.
    if (m_capture && m_capture->stream) {
        const spa_dict_item item{HandedBack, "true"};
        spa_dict handed{};
        handed.n_items = 1;
        handed.items = &item;
        pw_stream_update_properties(m_capture->stream, &handed);
    }
    destroyStreams();
    dropRealSink();
    // Once the safe sink is gone, so that the session manager cannot choose it: the streams
    // handed back are not kept in the real sink for good, and follow the default output.
    if (m_graph)
        for (const std::uint32_t stream : std::exchange(m_handed, {})) m_graph->clearTarget(stream);
    if (auto done = std::exchange(m_done, nullptr)) done();
}

// Runs once per cycle on the data thread and shares with the main loop only atomics and what was
// set up before the streams connected. The ramps run even when there is no output buffer, so the
// level keeps its course.
void ProtectedOutput::process(pw_stream* capture) {
    SharedLevels& shared = *m_levels;
    // A negative value means not recorded yet, so the thread's policy is looked up in the first
    // cycle only.
    if (shared.schedulingPolicy.load(std::memory_order_relaxed) < 0) {
        int policy = 0;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        shared.schedulingPolicy.store(policy);
    }
    pw_buffer* in = pw_stream_dequeue_buffer(capture);
    if (!in) return;
    const std::size_t channels = m_ramps.size();
    const std::size_t stride = channels * sizeof(float);
    spa_data& source = in->buffer->datas[0];
    std::size_t frames = 0;
    const float* samples = nullptr;
    if (source.data && source.chunk) {
        // Offset and size come with the buffer and are held within its memory. For two channels
        // the stride is 8 bytes, so 8192 bytes make 1024 frames.
        const std::uint32_t offset = std::min(source.chunk->offset, source.maxsize);
        const std::uint32_t size = std::min(source.chunk->size, source.maxsize - offset);
        samples =
            reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(source.data) + offset);
        frames = std::min<std::size_t>(size / stride, MostFrames);
    }

    // One buffer waits in the output at the most: a second would add a cycle of latency.
    pw_buffer* out = nullptr;
    // Loaded once, so that the whole cycle works on the same stream even if the main loop clears
    // the pointer meanwhile.
    pw_stream* playback = m_playbackStream.load();
    if (playback) {
        pw_time time{};
        if (pw_stream_get_time_n(playback, &time, sizeof time) == 0 && time.queued_buffers == 0)
            out = pw_stream_dequeue_buffer(playback);
    }
    // When the cycle grows, the output's converter still holds the last short buffer and would
    // make it up from the front of the next one for good, a cycle's difference late: the
    // frames that difference is of are left out once, so that one cycle's latency stays.
    const std::size_t captured = frames;
    // From 256 to 1024 frames, the first 256 are skipped and 768 go on.
    if (samples && m_lastFrames > 0 && frames > m_lastFrames) {
        samples += m_lastFrames * channels;
        frames -= m_lastFrames;
    }
    // The full count is kept, not the shortened one; otherwise the next cycle of the same size
    // would look like growth again.
    m_lastFrames = captured;
    shared.cycleFrames.store(captured, std::memory_order_relaxed);
    float* to = m_scratch.data();
    if (out && out->buffer->datas[0].data) {
        // A smaller output buffer takes just the frames that fit.
        frames = std::min<std::size_t>(frames, out->buffer->datas[0].maxsize / stride);
        to = static_cast<float*>(out->buffer->datas[0].data);
    }

    const std::uint32_t rate = m_rate.load(std::memory_order_relaxed);
    // The new ramps go on from the level being heard, so a change of rate makes no jump. They have
    // no target yet, hence the generation is set one behind to load it below.
    if (rate != m_rampRate) {
        for (LevelRamp& ramp : m_ramps)
            ramp = LevelRamp(rate, m_settings.rise, m_settings.ceiling, ramp.heard());
        m_rampRate = rate;
        m_rampGeneration = shared.generation.load() - 1;
    }
    // The generation is read before the targets. If publish runs in between, newer targets are
    // taken under the older number, and the next cycle simply loads them again.
    if (const std::uint32_t generation = shared.generation.load(); generation != m_rampGeneration) {
        const bool muted = shared.muted.load();
        for (std::size_t channel = 0; channel < channels; ++channel)
            m_ramps[channel].set(shared.targetDb[channel].load(), muted);
        m_rampGeneration = generation;
    }
    if (samples)
        std::copy_n(samples, frames * channels, to);
    else
        std::fill_n(to, frames * channels, 0.0f);
    for (std::size_t channel = 0; channel < channels; ++channel) {
        // Samples are interleaved, so each ramp starts at its own channel and steps over the
        // others. The ramp works in place on the copy, not on the program's buffer.
        m_ramps[channel].apply(to + channel, frames, channels);
        // end() reads this to hand the real sink the level that is playing.
        shared.heardDb[channel].store(m_ramps[channel].heard(), std::memory_order_relaxed);
    }
    pw_stream_queue_buffer(capture, in);
    if (out) {
        spa_data& target = out->buffer->datas[0];
        target.chunk->offset = 0;
        target.chunk->stride = static_cast<std::int32_t>(stride);
        target.chunk->size = static_cast<std::uint32_t>(frames * stride);
        pw_stream_queue_buffer(playback, out);
    }
}

std::string ProtectedOutput::streamName(bool capture) const {
    return capture ? "the sink " + m_settings.name : "the stream into " + m_settings.sink;
}

// Holds the sink's name, so that several protected outputs form separate groups.
std::string ProtectedOutput::group() const {
    return "tarvello-safe-output." + m_settings.name;
}

}  // namespace safe
