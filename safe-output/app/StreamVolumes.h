#pragma once

#include <pipewire/node.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Graph.h"
#include "Log.h"
#include "safe/StreamVolumeRule.h"

struct pw_loop;
struct pw_registry;
struct spa_source;

namespace safe {

// The own volumes of the streams that play into a safe sink, which the server applies in each
// stream before the sink hears it, held to the stream volume rule: each stream's node watched,
// and set back and raised step by step where a program raised it. On the main loop.
class StreamVolumes {
  public:
    StreamVolumes(pw_loop* loop, pw_registry* registry, double riseDbPerSecond, Log log);
    ~StreamVolumes();
    StreamVolumes(const StreamVolumes&) = delete;
    StreamVolumes& operator=(const StreamVolumes&) = delete;

    // The streams into Sink, as the graph has them now: new ones are watched, gone ones let go.
    void follow(const Graph& graph, std::uint32_t sink);

  private:
    struct Watched;
    static constexpr std::uint32_t StepMs = 10;

    void props(Watched& stream, const spa_pod* param);
    void set(Watched& stream, double levelDb);
    void step();
    void armIfRising();

    pw_loop* m_loop;
    pw_registry* m_registry;
    double m_rise;
    Log m_log;
    spa_source* m_timer = nullptr;
    bool m_armed = false;
    // By object serial: ids are used again.
    std::map<std::string, std::unique_ptr<Watched>> m_streams;
};

}  // namespace safe
