#pragma once

#include <pipewire/pipewire.h>

#include <memory>
#include <vector>

#include "Graph.h"
#include "ProtectedOutput.h"
#include "mixer/Settings.h"

namespace safe {

// The program's life on the sound server: connected, its outputs protected, the registry read
// into the graph they share; when the server goes, back as soon as it is there again; on
// SIGTERM or SIGINT, each output handed back before the end.
class Service {
  public:
    Service(const std::vector<mixer::SafeOutputSettings>& outputs, Log log);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Runs until a signal ends it: 0 then, 1 when the server never could be reached, 2 when
    // the settings name a safe sink as the server already has one.
    int run();

  private:
    static constexpr std::uint32_t RetryMs = 1000;
    static constexpr std::uint32_t RealtimeCheckMs = 3000;

    bool connect();
    void listed();
    void lost();
    void retryLater();
    void global(std::uint32_t id, const char* type, const spa_dict* props);
    void globalRemoved(std::uint32_t id);
    void dropMetadata();
    void changed();
    void metadataProperty(std::uint32_t subject, const char* key, const char* value);
    void checkRealtime();
    void end();

    Log m_log;
    pw_main_loop* m_mainLoop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_registry* m_registry = nullptr;
    spa_hook m_coreListener{};
    spa_hook m_registryListener{};
    spa_hook m_metadataListener{};
    spa_source* m_retry = nullptr;
    spa_source* m_realtimeCheck = nullptr;
    spa_source* m_terminate = nullptr;
    spa_source* m_interrupt = nullptr;
    Graph m_graph;
    std::vector<std::unique_ptr<ProtectedOutput>> m_outputs;
    std::uint32_t m_metadataId = 0;
    int m_listedSeq = -1;
    int m_endedSeq = -1;
    int m_status = 0;
    bool m_broken = false;  // the connection failed, and is to be let go of
    bool m_connectedOnce = false;
    bool m_saidLost = false;
    bool m_toldRealtime = false;
    bool m_ending = false;
    std::size_t m_ended = 0;
};

}  // namespace safe
