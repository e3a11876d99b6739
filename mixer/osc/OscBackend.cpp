/*
 * Joins OscDevice, which knows no socket or timer, to Qt's event loop. Packets go from the
 * notifier through readable() to the device's received(), and what they changed reaches the
 * listener through tell(). What the device sends comes back through the Link methods: device()
 * finds the address, send() takes the bytes. Each entry that may move the device's next deadline
 * ends in schedule(), which sets the one wake timer for it. A host name takes a longer way,
 * through the lookup, whose answer comes in at lookedUp().
 */
#include "OscBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace mixer {

namespace {

// Packets read in one go before the window has its turn; the notifier calls again for more.
constexpr int mostPacketsAtOnce = 512;
constexpr std::chrono::milliseconds tellingEvery{10};

}  // namespace

// The log is copied into m_log before it is moved into m_device, because members are built in the
// order the class declares them: m_log must stay declared ahead of m_device.
OscBackend::OscBackend(const DeviceSettings& device, std::vector<int> strips,
                       BackendListener& listener, Log log)
    : m_host(device.host),
      m_port(device.port),
      m_log(log),
      m_device(device, std::move(strips), listener, *this, std::move(log)),
      m_named(!osc::UdpSocket::FromNumbers(device.host, device.port)),
      m_lookup(device.host, device.port,
               [this](const std::optional<osc::Peer>& peer, const std::string& why) {
                   lookedUp(peer, why);
               }) {
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &OscBackend::woken);
    m_tell.setSingleShot(true);
    m_tell.setTimerType(Qt::PreciseTimer);
    connect(&m_tell, &QTimer::timeout, this, &OscBackend::tell);
}

OscBackend::~OscBackend() = default;

void OscBackend::start() {
    m_device.start(osc::OscDevice::Clock::now());
    schedule();
}

// No schedule() is needed here: a level sent moves none of the device's deadlines.
void OscBackend::setLevel(const std::string& key, double levelDb) {
    m_device.setLevel(key, levelDb);
}

void OscBackend::setMuted(const std::string& key, bool muted) {
    m_device.setMuted(key, muted);
}

std::optional<osc::Peer> OscBackend::local() const {
    if (!m_socket) return std::nullopt;
    return m_socket->local();
}

// Gives the address already found, until unanswered() drops it. Numbers become an address on the
// spot; a name gives none yet, as its answer comes later through lookedUp().
std::optional<osc::Peer> OscBackend::device(std::string& why) {
    if (m_peer) return m_peer;
    if (!m_named) {
        const std::optional<osc::Peer> numbers = osc::UdpSocket::FromNumbers(m_host, m_port);
        if (numbers && adopt(*numbers, why)) return m_peer;
        return std::nullopt;
    }
    // A lookup's failure is told as soon as it comes; the next ask looks again.
    if (!std::exchange(m_lookupJustFailed, false)) m_lookup.start();
    // The last failure's words stay while a new lookup runs, so that the device does not take each
    // retry for news.
    why = m_lookupFault.empty() ? "looking up " + m_host + "…" : m_lookupFault;
    return std::nullopt;
}

bool OscBackend::adopt(const osc::Peer& peer, std::string& why) {
    if (!m_socket || m_socket->family() != peer.family) {
        // The notifier goes before the socket, whose descriptor it watches.
        m_readable.reset();
        m_socket.reset();
        try {
            m_socket = std::make_unique<osc::UdpSocket>(peer.family);
        } catch (const std::system_error& fault) {
            why = std::string("no socket to reach it: ") + fault.what();
            return false;
        }
        m_readable =
            std::make_unique<QSocketNotifier>(m_socket->descriptor(), QSocketNotifier::Read);
        connect(m_readable.get(), &QSocketNotifier::activated, this, &OscBackend::readable);
    }
    m_peer = peer;
    return true;
}

void OscBackend::lookedUp(const std::optional<osc::Peer>& peer, const std::string& why) {
    // The fault may also be adopt()'s, when the name is found but no socket can be made for it.
    // The flag must be set before addressLookedUp(), which calls device() again at once: without
    // it each failure would start the next lookup with no pause.
    m_lookupFault = peer ? "" : why;
    if (peer && !adopt(*peer, m_lookupFault)) m_peer.reset();
    m_lookupJustFailed = !m_peer;
    m_device.addressLookedUp(osc::OscDevice::Clock::now());
    schedule();
}

void OscBackend::unanswered() {
    // Numbers lead where they always did; a name may lead elsewhere now.
    if (m_named) m_peer.reset();
}

void OscBackend::send(const std::vector<std::uint8_t>& packet) {
    if (!m_socket || !m_peer) return;
    const bool sent = m_socket->send(*m_peer, packet);
    // A device that is not there shows as offline; one line says why the system refused.
    if (!sent && !m_sendFailed)
        m_log("cannot send to " + m_peer->text() + ": " + std::strerror(errno));
    // A packet that goes out arms the log line again: one line for each run of failures, not for
    // each packet.
    m_sendFailed = !sent;
}

void OscBackend::readable() {
    const auto now = osc::OscDevice::Clock::now();
    for (int count = 0; count < mostPacketsAtOnce; ++count) {
        const std::optional<osc::UdpSocket::Datagram> packet = m_socket->receive();
        if (!packet) break;
        m_device.received(packet->sender, packet->data, packet->size);
    }
    // A tell already waiting takes these packets along. Otherwise packets after a quiet spell are
    // told at once, and some that come 4 ms after the last tell wait the other 6 ms.
    if (!m_tell.isActive()) {
        const auto since = now - m_told;
        if (since >= tellingEvery)
            tell();
        else
            m_tell.start(std::chrono::ceil<std::chrono::milliseconds>(tellingEvery - since));
    }
    schedule();
}

void OscBackend::tell() {
    m_told = osc::OscDevice::Clock::now();
    m_device.flush();
}

void OscBackend::woken() {
    m_device.wake(osc::OscDevice::Clock::now());
    schedule();
}

void OscBackend::schedule() {
    using namespace std::chrono;
    // A flood of packets leaves the next wake where it was: the timer is not set anew for each.
    const auto at = m_device.nextWake();
    if (m_wake.isActive() && at == m_wakeAt) return;
    m_wakeAt = at;
    // Rounded up, so that the device is not woken just before its deadline, to find nothing due. A
    // deadline already past gives 0 and fires on the loop's next turn.
    const auto wait = ceil<milliseconds>(at - osc::OscDevice::Clock::now());
    m_wake.start(static_cast<int>(std::clamp<milliseconds::rep>(wait.count(), 0, 60'000)));
}

}  // namespace mixer
