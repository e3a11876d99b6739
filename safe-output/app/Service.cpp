/*
 * Keeps one PipeWire connection going on a single main loop, where timers, signals and server
 * events all call into the same object. A connection begins with the registry, whose objects fill
 * a graph that the outputs share; a sync marks the point where the graph is complete, and only
 * then are the outputs attached. Later changes to nodes and links are passed on to each output. A
 * broken connection is torn down from a timer and tried again until it works. On a signal while
 * connected, the outputs hand back first, and the loop quits once the server has answered a last
 * sync.
 */
#include "Service.h"

#include <pipewire/extensions/metadata.h>

#include "PipeWireInterface.h"

#include <sched.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

namespace safe {

Service::Service(const std::vector<mixer::SafeOutputSettings>& outputs, Log log)
    : m_log(std::move(log)) {
    m_mainLoop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(m_mainLoop);
    // The realtime module asks for the data thread's priority, through RTKit where it runs.
    m_context =
        pw_context_new(loop, pw_properties_new(PW_KEY_CONFIG_NAME, "client-rt.conf", nullptr), 0);
    // The outputs get just their settings, the loop and the log here. They outlive a lost
    // connection: attach() and detach() tie them to each one in turn.
    for (const mixer::SafeOutputSettings& settings : outputs)
        m_outputs.push_back(std::make_unique<ProtectedOutput>(settings, loop, m_log));
    // One timer does two jobs. With m_broken set it tears the connection down, and lost() arms it
    // again; with the flag clear it connects. The exchange clears the flag, so one firing handles
    // the break and the next, RetryMs later, tries to connect.
    m_retry = AddTimer(
        loop,
        [](void* data, std::uint64_t) {
            auto* service = static_cast<Service*>(data);
            if (std::exchange(service->m_broken, false))
                service->lost();
            else
                service->connect();
        },
        this);
    m_realtimeCheck = AddTimer(
        loop, [](void* data, std::uint64_t) { static_cast<Service*>(data)->checkRealtime(); },
        this);
    const auto ending = [](void* data, int) { static_cast<Service*>(data)->end(); };
    m_terminate = AddSignal(loop, SIGTERM, ending, this);
    m_interrupt = AddSignal(loop, SIGINT, ending, this);
}

// Setting m_ending first keeps lost() from logging a loss and arming a retry. The outputs go while
// the core and registry they were given are still there, then the connection, then the sources and
// the context, and the loop last, since those were made on it.
Service::~Service() {
    m_ending = true;
    m_outputs.clear();
    lost();
    pw_loop* loop = pw_main_loop_get_loop(m_mainLoop);
    for (spa_source* source : {m_retry, m_realtimeCheck, m_terminate, m_interrupt})
        if (source) DestroySource(loop, source);
    if (m_context) pw_context_destroy(m_context);
    pw_main_loop_destroy(m_mainLoop);
}

// A missing context returns 1 at once. A first connection that fails is no error: connect() has
// already armed the retry, and the loop runs until something quits it. The result is then 0 unless
// listed() finds a name clash.
int Service::run() {
    if (!m_context) {
        m_log("could not set up a PipeWire client");
        return 1;
    }
    if (!connect()) m_log("no sound server answers yet: waiting for it");
    pw_main_loop_run(m_mainLoop);
    return m_status;
}

// Returns false when the server did not answer, with a retry armed. A connection that exists, or a
// program that is ending, counts as success, so that no second core is made.
bool Service::connect() {
    if (m_core || m_ending) return true;
    m_core = pw_context_connect(m_context, nullptr, 0);
    if (!m_core) {
        retryLater();
        return false;
    }
    // Static, since the listener keeps a pointer to the table and not a copy; the same table
    // serves every later connection.
    static const pw_core_events coreEvents = [] {
        pw_core_events all{};
        all.version = PW_VERSION_CORE_EVENTS;
        all.done = [](void* data, std::uint32_t id, int seq) {
            auto* service = static_cast<Service*>(data);
            if (id != PW_ID_CORE) return;
            // Each sync returns a number that comes back in its done event, which tells the end of
            // the listing from the end of the program. Both numbers are -1 until a sync sets them.
            if (seq == service->m_listedSeq) service->listed();
            if (seq == service->m_endedSeq) pw_main_loop_quit(service->m_mainLoop);
        };
        all.error = [](void* data, std::uint32_t id, int, int res, const char* message) {
            auto* service = static_cast<Service*>(data);
            if (id != PW_ID_CORE || res != -EPIPE) {
                service->m_log("the sound server refused a request on object " +
                               std::to_string(id) + ": " + (message ? message : "") + " (" +
                               std::strerror(-res) + ")");
                return;
            }
            // The connection is let go of outside its own event.
            if (service->m_broken) return;
            // One broken connection may bring several errors; the flag lets just the first arm the
            // timer, which fires 1 ms later, when the loop has left this event.
            service->m_broken = true;
            ArmTimer(pw_main_loop_get_loop(service->m_mainLoop), service->m_retry, 1);
        };
        return all;
    }();
    const auto core = InterfaceOf<pw_core_methods>(m_core);
    core.methods->add_listener(core.data, &m_coreListener, &coreEvents, this);
    // The registry is asked for before the sync further down. The server takes requests in order,
    // so the done event comes after the objects it already had.
    m_registry = pw_core_get_registry(m_core, PW_VERSION_REGISTRY, 0);
    static const pw_registry_events registryEvents = [] {
        pw_registry_events all{};
        all.version = PW_VERSION_REGISTRY_EVENTS;
        all.global = [](void* data, std::uint32_t id, std::uint32_t, const char* type,
                        std::uint32_t, const spa_dict* props) {
            static_cast<Service*>(data)->global(id, type, props);
        };
        all.global_remove = [](void* data, std::uint32_t id) {
            static_cast<Service*>(data)->globalRemoved(id);
        };
        return all;
    }();
    const auto registry = InterfaceOf<pw_registry_methods>(m_registry);
    registry.methods->add_listener(registry.data, &m_registryListener, &registryEvents, this);
    if (m_connectedOnce) m_log("the sound server is back");
    m_connectedOnce = true;
    m_saidLost = false;
    // The outputs are made once the registry has told of everything already there, so that
    // their names can be checked against it.
    m_listedSeq = core.methods->sync(core.data, PW_ID_CORE, 0);
    return true;
}

// Runs after the first sync of each connection, so a clash is looked for after a reconnect too.
// The names of all outputs are checked before the first is attached: on a clash none has touched
// this connection, and run() returns 2.
void Service::listed() {
    std::string sinks;
    for (const auto& [id, node] : m_graph.nodes)
        if (node.mediaClass == "Audio/Sink") sinks += (sinks.empty() ? "" : ", ") + node.name;
    for (const auto& output : m_outputs) {
        const mixer::SafeOutputSettings& settings = output->settings();
        if (!m_graph.nodeNamed(settings.name, "Audio/Sink")) continue;
        // Streams sent to that name, the default output's among them, would go to the other.
        m_log("the safe sink for " + settings.sink + " is named " + settings.name +
              ", as a sink the server has already is: give its [[safe_output]] a name = \"...\" "
              "that no sink has");
        m_status = 2;
        m_ending = true;
        pw_main_loop_quit(m_mainLoop);
        return;
    }
    for (const auto& output : m_outputs) {
        const std::string& sink = output->settings().sink;
        if (!m_graph.nodeNamed(sink, "Audio/Sink"))
            m_log("waiting for sink " + sink +
                  "; the server has: " + (sinks.empty() ? "no sink" : sinks));
        output->attach(m_core, m_registry, pw_context_get_data_loop(m_context), &m_graph);
    }
    ArmTimer(pw_main_loop_get_loop(m_mainLoop), m_realtimeCheck, RealtimeCheckMs);
}

// Called by the retry timer after a break, and by the destructor. The order matters: the outputs
// let go of what they hold, the metadata proxy is destroyed while the graph still points to it,
// the graph is emptied, and the core is disconnected after the proxies made through it.
void Service::lost() {
    for (const auto& output : m_outputs) output->detach();
    dropMetadata();
    m_graph = Graph{};
    if (m_registry) {
        spa_hook_remove(&m_registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(m_registry));
        m_registry = nullptr;
    }
    if (m_core) {
        spa_hook_remove(&m_coreListener);
        pw_core_disconnect(m_core);
        m_core = nullptr;
        if (!m_ending && !m_saidLost) m_log("the sound server went away: waiting for it");
        m_saidLost = true;
    }
    // With the end under way, the done event that would quit the loop can no longer come, so the
    // loop is quit here.
    if (m_ending) {
        pw_main_loop_quit(m_mainLoop);
        return;
    }
    retryLater();
}

void Service::retryLater() {
    if (m_retry) ArmTimer(pw_main_loop_get_loop(m_mainLoop), m_retry, RetryMs);
}

// Nodes and links go into the graph by id, and an id that is used again replaces its entry. Other
// kinds of object return early, so that the outputs are not called for them. A missing property
// reads as an empty string.
void Service::global(std::uint32_t id, const char* type, const spa_dict* props) {
    const auto value = [&](const char* key) {
        const char* found = props ? spa_dict_lookup(props, key) : nullptr;
        return std::string(found ? found : "");
    };
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
        m_graph.nodes[id] = GraphNode{id, value(PW_KEY_OBJECT_SERIAL), value(PW_KEY_NODE_NAME),
                                      value(PW_KEY_MEDIA_CLASS)};
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Link) == 0) {
        // Link ends arrive as text: "57" becomes 57, and a missing property becomes 0.
        const auto node = [&](const char* key) {
            return static_cast<std::uint32_t>(std::strtoul(value(key).c_str(), nullptr, 10));
        };
        m_graph.links[id] = GraphLink{node(PW_KEY_LINK_OUTPUT_NODE), node(PW_KEY_LINK_INPUT_NODE)};
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 &&
               value(PW_KEY_METADATA_NAME) == "default" && !m_graph.metadata) {
        const auto registry = InterfaceOf<pw_registry_methods>(m_registry);
        m_graph.metadata = static_cast<pw_metadata*>(registry.methods->bind(
            registry.data, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
        if (!m_graph.metadata) {
            m_log(
                "could not bind the session manager's \"default\" metadata: streams stay where "
                "they are");
            return;
        }
        // A removal carries just an id, so this one is kept for globalRemoved() to recognise the
        // metadata by.
        m_metadataId = id;
        static const pw_metadata_events events = [] {
            pw_metadata_events all{};
            all.version = PW_VERSION_METADATA_EVENTS;
            all.property = [](void* data, std::uint32_t subject, const char* key, const char*,
                              const char* told) {
                static_cast<Service*>(data)->metadataProperty(subject, key, told);
                return 0;
            };
            return all;
        }();
        const auto metadata = InterfaceOf<pw_metadata_methods>(m_graph.metadata);
        metadata.methods->add_listener(metadata.data, &m_metadataListener, &events, this);
    } else {
        return;
    }
    changed();
}

void Service::globalRemoved(std::uint32_t id) {
    if (m_graph.metadata && id == m_metadataId) {
        // The session manager ended; the one that starts next makes its metadata anew, which is
        // bound as it appears.
        dropMetadata();
        for (const auto& output : m_outputs) output->metadataLost();
        return;
    }
    // An id names one object at a time, whatever its kind, so at most one of the two maps holds
    // it. Ids that global() passed over erase nothing and set off no change.
    const bool known = m_graph.nodes.erase(id) + m_graph.links.erase(id) > 0;
    if (known) changed();
}

// Does nothing when none is bound, so lost() can call it whatever came before. The hook is removed
// while its proxy still exists. The configured default sink goes too, since it was read from this
// metadata.
void Service::dropMetadata() {
    if (!m_graph.metadata) return;
    spa_hook_remove(&m_metadataListener);
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(m_graph.metadata));
    m_graph.metadata = nullptr;
    m_graph.configuredDefaultSink.reset();
}

void Service::changed() {
    for (const auto& output : m_outputs) output->graphChanged();
}

// Subject 0 stands for the server as a whole, not for one object. A null value means the key was
// removed, which the empty optional keeps apart from an empty text. The outputs are not called
// here; they can read the value in the shared graph.
void Service::metadataProperty(std::uint32_t subject, const char* key, const char* value) {
    if (subject != 0 || !key || std::strcmp(key, "default.configured.audio.sink") != 0) return;
    if (value)
        m_graph.configuredDefaultSink = value;
    else
        m_graph.configuredDefaultSink.reset();
}

// Settled once in the program's life, reconnects included. The outputs are given the same data
// loop, so the first whose policy is known answers for the others.
void Service::checkRealtime() {
    if (m_toldRealtime) return;
    for (const auto& output : m_outputs) {
        const int policy = output->levels().schedulingPolicy.load();
        if (policy < 0) continue;
        m_toldRealtime = true;
        // The realtime module asks for a policy that its threads' children do not inherit.
        const int base = policy & ~SCHED_RESET_ON_FORK;
        // On Linux SCHED_FIFO is 1 and the reset flag 0x40000000, so a granted policy can read
        // 0x40000001; the mask brings it back to 1. Compared unmasked, it would be logged as not
        // granted.
        if (base != SCHED_FIFO && base != SCHED_RR)
            m_log(
                "realtime scheduling was not granted (neither RTKit nor the sound server's "
                "realtime module gave it): the protected outputs work, but may drop out "
                "under load");
        return;
    }
    // No output has run yet, with its real sink still to come: asked again later.
    if (m_core) ArmTimer(pw_main_loop_get_loop(m_mainLoop), m_realtimeCheck, RealtimeCheckMs);
}

// A second signal changes nothing. Once m_ending is set, connect() makes no new connection and
// lost() quits the loop instead of retrying. With no server there is nothing to hand back.
void Service::end() {
    if (m_ending) return;
    m_ending = true;
    if (!m_core) {
        pw_main_loop_quit(m_mainLoop);
        return;
    }
    for (const auto& output : m_outputs)
        output->end([this] {
            // Each output calls this when it is done, in whatever order. With two outputs the
            // first call counts 1 and returns; the second counts 2 and goes on.
            if (++m_ended < m_outputs.size()) return;
            // The last requests, the streams' targets cleared, are taken before the end.
            if (m_core) {
                const auto core = InterfaceOf<pw_core_methods>(m_core);
                m_endedSeq = core.methods->sync(core.data, PW_ID_CORE, 0);
            } else {
                // The server went away in the meantime, so a sync would get no answer.
                pw_main_loop_quit(m_mainLoop);
            }
        });
}

}  // namespace safe
