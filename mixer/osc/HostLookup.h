#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Peer.h"

namespace mixer {

// Looks a device's host name up on a thread of its own, so that a name server that is slow or
// gone never holds the window; the answer comes back on the thread that asked, through Found,
// unless this has gone by then. A thread still waiting for its name server when the program
// ends is simply ended with it.
class HostLookup final : public QObject {
    Q_OBJECT

  public:
    // The address, or none and why not in words.
    using Found = std::function<void(const std::optional<osc::Peer>&, const std::string& why)>;

    HostLookup(std::string host, std::string port, Found found, QObject* parent = nullptr);
    ~HostLookup() override;
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Nothing while a lookup runs: its answer is the newest there will be.
    void start();
    bool isRunning() const { return m_running; }

  private:
    struct Shared;

    void answered(const std::optional<osc::Peer>& peer, const std::string& why);

    std::string m_host;
    std::string m_port;
    Found m_found;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};

}  // namespace mixer
