#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mixer/Console.h"
#include "mixer/Settings.h"
#include "mixer/SettingsReader.h"

namespace mixer {

// What the program gives every kind of backend as it makes them.
struct BackendOptions {
    std::string server;  // the sound server, as PULSE_SERVER names it; empty for the default
    // One pass of the program's event loop, for a backend that needs to know which it is.
    std::function<void()> iterateEventLoopOnce;
    // A line for standard error.
    std::function<void(const std::string&)> log;
};

// A kind of backend, as its folder registers it: the tables of the settings file it reads,
// and the backends it makes for what the settings ask of it.
struct BackendKind {
    // Takes a backend made for some strips' devices: the name of the network device it is,
    // if it is one.
    using Add = std::function<void(const Console::BackendMaker& make, const std::string& network)>;

    std::string name;
    std::vector<SettingsTable> tables;
    std::function<void(const Settings& settings, const BackendOptions& options, const Add& add)>
        makeBackends;
};

// Every kind of backend the program has, in the order they registered: adding one is its
// folder and one registration.
class BackendRegistry {
  public:
    void add(BackendKind kind) { m_kinds.push_back(std::move(kind)); }

    // The settings tables of every kind, for ReadSettings.
    std::vector<SettingsTable> tables() const {
        std::vector<SettingsTable> all;
        for (const BackendKind& kind : m_kinds)
            all.insert(all.end(), kind.tables.begin(), kind.tables.end());
        return all;
    }

    void makeBackends(const Settings& settings, const BackendOptions& options,
                      const BackendKind::Add& add) const {
        for (const BackendKind& kind : m_kinds) kind.makeBackends(settings, options, add);
    }

  private:
    std::vector<BackendKind> m_kinds;
};

}  // namespace mixer
