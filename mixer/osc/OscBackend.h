#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostLookup.h"
#include "OscDevice.h"
#include "UdpSocket.h"
#include "mixer/Backend.h"

namespace mixer {

// A network device's channels over OSC, on Qt's event loop: its socket watched by a notifier,
// its renewals by a timer; no thread of its own but a name lookup's. Levels are told to the strips
// at once, but no more often than every 10 ms, each strip's newest: a flood of feedback costs the
// window a pass of the strips a frame at most, and nothing waits behind it.
class OscBackend final : public QObject, public Backend, private osc::Link {
    Q_OBJECT

  public:
    using Log = osc::OscDevice::Log;

    OscBackend(const DeviceSettings& device, std::vector<int> strips, BackendListener& listener,
               Log log);
    ~OscBackend() override;

    void start() override;
    void setLevel(const std::string& key, double levelDb) override;
    void setMuted(const std::string& key, bool muted) override;
    // A network device's meters come with its feedback, for every strip: nothing to switch.
    void setMetered(const std::string&, bool) override {}

    // Where it listens for the device's answers, once it has a socket.
    std::optional<osc::Peer> local() const;

  private:
    std::optional<osc::Peer> device(std::string& why) override;
    void send(const std::vector<std::uint8_t>& packet) override;
    void unanswered() override;
    // Where Peer is, with a socket of its family; or why not.
    bool adopt(const osc::Peer& peer, std::string& why);
    void lookedUp(const std::optional<osc::Peer>& peer, const std::string& why);
    void readable();
    void woken();
    void schedule();
    void tell();

    std::string m_host;
    std::string m_port;
    Log m_log;
    osc::OscDevice m_device;
    // A name, not numbers: found by a lookup that never holds the window, and again when the
    // device stops answering.
    bool m_named;
    HostLookup m_lookup;
    std::string m_lookupFault;  // why the last lookup found nothing
    bool m_lookupJustFailed = false;
    std::optional<osc::Peer> m_peer;
    std::unique_ptr<osc::UdpSocket> m_socket;
    std::unique_ptr<QSocketNotifier> m_readable;
    QTimer m_wake;
    osc::OscDevice::Clock::time_point m_wakeAt;  // what m_wake is set for
    QTimer m_tell;
    std::chrono::steady_clock::time_point m_told;
    bool m_sendFailed = false;
};

}  // namespace mixer
