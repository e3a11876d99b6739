/*
 * Watches the volume of each stream that plays into one sink and lets a rise through in steps.
 * follow() keeps the watched streams in line with the graph; a volume set on one of them arrives
 * in props(), where the stream's rule may answer with a level to set back. One timer, shared by
 * the streams, moves on those still rising and is left unarmed once none is. Volumes written here
 * come back through props() as well, so the code there has to tell such echoes from a program's
 * own setting.
 */
#include "StreamVolumes.h"

#include <pipewire/pipewire.h>
#include <spa/param/props.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <utility>

#include "PipeWireInterface.h"
#include "VolumeProps.h"

namespace safe {

namespace {

// Read from the steady clock, so that a change of the system's time neither stalls a rise nor
// makes it jump.
std::uint64_t NowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

// Held by pointer so that its address stays the same: the listener's hook lies inside it, and the
// event callback gets it as its data.
struct StreamVolumes::Watched {
    StreamVolumes* owner = nullptr;
    std::uint32_t id = 0;
    pw_node* node = nullptr;
    spa_hook listener{};
    StreamVolumeRule rule;
    // Each channel over the loudest, as the program set them: kept through every step.
    std::vector<float> balance;

    explicit Watched(double rise) : rule(rise) {}
    // A failed bind leaves no node and nothing to undo. Otherwise the hook goes before the proxy
    // whose listener list it is in.
    ~Watched() {
        if (!node) return;
        spa_hook_remove(&listener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(node));
    }
};

StreamVolumes::StreamVolumes(pw_loop* loop, pw_registry* registry, double riseDbPerSecond, Log log)
    : m_loop(loop), m_registry(registry), m_rise(riseDbPerSecond), m_log(std::move(log)) {
    m_timer = AddTimer(
        loop, [](void* data, std::uint64_t) { static_cast<StreamVolumes*>(data)->step(); }, this);
}

StreamVolumes::~StreamVolumes() {
    m_streams.clear();
    if (m_timer) DestroySource(m_loop, m_timer);
}

// Streams are keyed by serial, since ids are used again. One already watched keeps its rule and
// balance, so a change in the graph does not start its rise over. A stream whose bind fails is not
// stored, and so is tried again at the next call.
void StreamVolumes::follow(const Graph& graph, std::uint32_t sink) {
    std::set<std::string> into;
    graph.forEachInto(sink, "Stream/Output/Audio", [&](const GraphNode& stream) {
        into.insert(stream.serial);
        if (m_streams.contains(stream.serial)) return;
        auto watched = std::make_unique<Watched>(m_rise);
        watched->owner = this;
        watched->id = stream.id;
        const auto registry = InterfaceOf<pw_registry_methods>(m_registry);
        watched->node = static_cast<pw_node*>(registry.methods->bind(
            registry.data, stream.id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
        if (!watched->node) {
            m_log("could not watch the volume of the stream " + stream.name + ": " +
                  std::strerror(errno));
            return;
        }
        static const pw_node_events events = [] {
            pw_node_events all{};
            all.version = PW_VERSION_NODE_EVENTS;
            all.param = [](void* data, int, std::uint32_t id, std::uint32_t, std::uint32_t,
                           const spa_pod* param) {
                auto* watching = static_cast<Watched*>(data);
                if (id == SPA_PARAM_Props) watching->owner->props(*watching, param);
            };
            return all;
        }();
        const auto node = InterfaceOf<pw_node_methods>(watched->node);
        node.methods->add_listener(node.data, &watched->listener, &events, watched.get());
        std::uint32_t ids[] = {SPA_PARAM_Props};
        node.methods->subscribe_params(node.data, ids, 1);
        m_streams.emplace(stream.serial, std::move(watched));
    });
    // Streams that ended or went to another sink are dropped here, and their destructor lets go of
    // the node.
    std::erase_if(m_streams, [&](const auto& entry) { return !into.contains(entry.first); });
}

void StreamVolumes::props(Watched& stream, const spa_pod* param) {
    const VolumeProps read = ReadVolumeProps(param);
    if (read.channelVolumes.empty()) return;
    const float loudest = *std::max_element(read.channelVolumes.begin(), read.channelVolumes.end());
    const std::optional<double> setBack = stream.rule.told(DbOf(loudest), NowMs());
    // A setting's balance, not an echo's: a silent one keeps the one before.
    if (loudest > 0 && (setBack || !stream.rule.isRising())) {
        // Volumes of 0.5 and 0.25 have 0.5 as the loudest and give a balance of 1.0 and 0.5.
        stream.balance = read.channelVolumes;
        for (float& channel : stream.balance) channel /= loudest;
    } else if (stream.balance.size() != read.channelVolumes.size()) {
        // No balance fits, as when the first volumes told are silent: the channels count as equal,
        // so that set() writes as many as the stream has.
        stream.balance.assign(read.channelVolumes.size(), 1.0f);
    }
    if (setBack) set(stream, *setBack);
    armIfRising();
}

void StreamVolumes::set(Watched& stream, double levelDb) {
    VolumeProps props;
    props.channelVolumes = stream.balance;
    const float amplitude = AmplitudeOf(levelDb);
    for (float& channel : props.channelVolumes) channel *= amplitude;
    std::vector<std::uint8_t> buffer;
    const auto node = InterfaceOf<pw_node_methods>(stream.node);
    node.methods->set_param(node.data, SPA_PARAM_Props, 0, BuildVolumeProps(props, buffer));
}

void StreamVolumes::step() {
    // The timer has fired; with the flag still set, armIfRising() would not arm it for the next
    // step.
    m_armed = false;
    const std::uint64_t now = NowMs();
    for (const auto& [serial, stream] : m_streams)
        if (const std::optional<double> next = stream->rule.advance(now)) set(*stream, *next);
    armIfRising();
}

// A timer already armed is left alone: arming it anew at each volume event would push the next
// step further off.
void StreamVolumes::armIfRising() {
    if (m_armed || !m_timer) return;
    const bool rising = std::any_of(m_streams.begin(), m_streams.end(), [](const auto& entry) {
        return entry.second->rule.isRising();
    });
    if (!rising) return;
    ArmTimer(m_loop, m_timer, StepMs);
    m_armed = true;
}

}  // namespace safe
