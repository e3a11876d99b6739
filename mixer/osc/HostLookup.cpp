#include "HostLookup.h"

#include <mutex>
#include <thread>
#include <utility>

#include "UdpSocket.h"

namespace mixer {

// What the lookup's thread shares with the one that asked: whom to answer, while there is one.
struct HostLookup::Shared {
    std::mutex lock;
    HostLookup* owner;
};

HostLookup::HostLookup(std::string host, std::string port, Found found, QObject* parent)
    : QObject(parent),
      m_host(std::move(host)),
      m_port(std::move(port)),
      m_found(std::move(found)),
      m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
}

HostLookup::~HostLookup() {
    const std::lock_guard<std::mutex> held(m_shared->lock);
    m_shared->owner = nullptr;
}

void HostLookup::start() {
    if (m_running) return;
    m_running = true;
    std::thread([shared = m_shared, host = m_host, port = m_port] {
        std::string why;
        const std::optional<osc::Peer> peer = osc::UdpSocket::Resolve(host, port, why);
        // Posted under the lock, so that the owner cannot go between the look and the post;
        // an answer posted to an owner that goes before it arrives goes with it.
        const std::lock_guard<std::mutex> held(shared->lock);
        if (HostLookup* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, peer, why] { owner->answered(peer, why); }, Qt::QueuedConnection);
    }).detach();
}

void HostLookup::answered(const std::optional<osc::Peer>& peer, const std::string& why) {
    m_running = false;
    m_found(peer, why);
}

}  // namespace mixer
