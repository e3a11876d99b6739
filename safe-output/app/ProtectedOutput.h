#pragma once

#include <pipewire/node.h>
#include <pipewire/stream.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Graph.h"
#include "Log.h"
#include "SharedLevels.h"
#include "StreamVolumes.h"
#include "VolumeProps.h"
#include "mixer/Settings.h"
#include "safe/LevelRamp.h"

struct pw_core;
struct pw_data_loop;
struct pw_registry;
struct spa_source;

namespace safe {

// One protected output: a sink of its own that every program may set, and a stream from it into
// the real sink that lets the setting be heard only under the ramp's rules. The streams run on
// the sound server's data thread; everything else here on the main loop.
class ProtectedOutput {
  public:
    ProtectedOutput(mixer::SafeOutputSettings settings, pw_loop* loop, Log log);
    ~ProtectedOutput();
    ProtectedOutput(const ProtectedOutput&) = delete;
    ProtectedOutput& operator=(const ProtectedOutput&) = delete;

    const mixer::SafeOutputSettings& settings() const { return m_settings; }

    // The server is there, with its registry; the graph is kept up to date by the caller, who
    // tells of each change.
    void attach(pw_core* core, pw_registry* registry, pw_data_loop* dataLoop, Graph* graph);
    void graphChanged();
    // The session manager's "default" metadata went, with the session manager: a new one is
    // bound when it comes.
    void metadataLost();
    // The server went away: everything of it is dropped, nothing sent.
    void detach();

    // Hands the output back to the real sink at the level being heard, then calls Done.
    void end(std::function<void()> done);

    const SharedLevels& levels() const { return *m_levels; }

  private:
    struct Stream;
    static const pw_stream_events StreamEvents;
    enum class Raise { Waiting, Lowering, Raising, Done };

    // How long the session manager has to restore the sink's level before it starts from the
    // real sink's; how long the end waits for the server at each step.
    static constexpr std::uint32_t RestoreWaitMs = 500;
    static constexpr std::uint32_t EndWaitMs = 2000;
    static constexpr std::uint32_t StreamsGoneCheckMs = 50;

    void bindRealSink(const GraphNode& node);
    void dropRealSink();
    void realSinkInfo(const pw_node_info* info);
    void realSinkProps(const VolumeProps& props);
    void createStreams();
    void connectPlayback();
    void connectStream(Stream& stream, pw_direction direction);
    void dropPlayback();
    void destroyStreams();
    void streamState(bool capture, pw_stream_state state, const char* error);
    void streamParam(bool capture, std::uint32_t id, const spa_pod* param);
    void streamProps(bool capture, const VolumeProps& props);
    // Sets the stream's volumes as every program sees them, and its converter back to unity.
    void setOwnVolumes(Stream& stream, const std::vector<float>& volumes, std::optional<bool> mute);
    double targetDb(std::size_t channel) const;
    void publish();
    void startLevel();
    void takeOver();
    void raiseRealSink();
    void raiseRealSinkOnceHeard();
    void setRealSink(const std::vector<float>& volumes, bool mute);
    std::uint32_t fallHeardMs() const;
    void handBack();
    void waitForStreamsGone(std::uint32_t checksLeft);
    void finishEnd();
    // The data thread's, with the sink's own stream: the main loop may be letting go of it.
    void process(pw_stream* capture);
    void after(std::uint32_t milliseconds, std::function<void()> then);
    std::string group() const;
    // The sink's own stream or the one into the real sink, as the log names it.
    std::string streamName(bool capture) const;

    mixer::SafeOutputSettings m_settings;
    pw_loop* m_loop;
    Log m_log;
    pw_core* m_core = nullptr;
    pw_registry* m_registry = nullptr;
    pw_data_loop* m_dataLoop = nullptr;
    Graph* m_graph = nullptr;

    // The real sink, while it is there.
    std::uint32_t m_realId = 0;
    pw_node* m_realNode = nullptr;
    spa_hook m_realListener{};
    std::string m_realDescription;
    std::vector<std::uint32_t> m_positions;  // the real sink's channels, and so the safe sink's
    std::vector<float> m_realVolumes;
    bool m_realMuted = false;
    bool m_realKnown = false;
    std::uint32_t m_realGeneration = 0;  // one more for each real sink let go of

    std::unique_ptr<StreamVolumes> m_streamVolumes;  // of the streams into the safe sink
    std::unique_ptr<Stream> m_capture;
    std::unique_ptr<Stream> m_playback;
    // The data thread's way to the stream into the real sink, which goes with the real sink.
    std::atomic<pw_stream*> m_playbackStream{nullptr};
    std::vector<float> m_sinkVolumes;  // as every program sees the safe sink
    bool m_sinkMuted = false;
    // A level for the sink came from elsewhere than here: the session manager restored one, or
    // a program set one.
    bool m_levelGiven = false;
    std::vector<float> m_ownVolumes;     // what was last set here
    std::vector<float> m_outputVolumes;  // the stream into the real sink's own
    bool m_outputMuted = false;
    // Taken off each channel while the real sink is brought to 0 dB.
    std::vector<double> m_compensationDb;

    std::shared_ptr<SharedLevels> m_levels = std::make_shared<SharedLevels>();
    // The data thread's.
    std::vector<LevelRamp> m_ramps;
    std::uint32_t m_rampGeneration = 0;
    std::uint32_t m_rampRate = 0;
    std::vector<float> m_scratch;
    std::size_t m_lastFrames = 0;  // what the last cycle carried
    std::atomic<std::uint32_t> m_rate{48000};

    bool m_started = false;
    Raise m_raise = Raise::Waiting;
    // The streams into the real sink that a move has been asked for, by object serial: ids
    // are used again.
    std::set<std::string> m_moving;
    bool m_tookDefault = false;
    std::optional<std::string> m_defaultBefore;
    bool m_keptDefaultBefore = false;
    bool m_ending = false;
    bool m_closing = false;  // silent while the streams move back
    std::vector<float> m_handedVolumes;
    std::vector<std::uint32_t> m_handed;  // the streams moved back to the real sink
    std::function<void()> m_done;
    struct Pending;  // a step to take after a while
    std::vector<std::unique_ptr<Pending>> m_timers;
};

}  // namespace safe
