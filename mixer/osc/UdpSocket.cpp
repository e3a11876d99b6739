/*
 * Carries datagrams between the system's socket calls and the rest of the program, which sees
 * addresses as Peer values. PeerOf and AddressOf convert between a Peer and the system's address
 * structures, and both lookups, the constructor, local(), send() and receive() go through one or
 * the other. A peer is looked up first, since its family decides which kind of socket to open, and
 * send() refuses a peer of the other family. Received bytes stay in one buffer that the socket
 * owns, and the datagram handed out only points into it.
 */
#include "UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace mixer::osc {

namespace {

// The biggest UDP payload: nothing that arrives is cut.
constexpr std::size_t largestDatagram = 65'536;

Peer PeerOf(const sockaddr_storage& address) {
    Peer peer;
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        peer.family = Peer::Family::V6;
        std::memcpy(peer.address.data(), &v6.sin6_addr, 16);
        peer.port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        // Fills four bytes and leaves the other twelve zero as Peer made them, so that two peers
        // with the same IPv4 address compare equal.
        std::memcpy(peer.address.data(), &v4.sin_addr, 4);
        peer.port = ntohs(v4.sin_port);
    }
    return peer;
}

// Fills the storage from zero and returns the length of the family's own structure, which bind and
// sendto need rather than the size of the whole storage.
socklen_t AddressOf(const Peer& peer, sockaddr_storage& address) {
    address = {};
    if (peer.family == Peer::Family::V6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        std::memcpy(&v6.sin6_addr, peer.address.data(), 16);
        v6.sin6_port = htons(peer.port);
        return sizeof v6;
    }
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    v4.sin_family = AF_INET;
    std::memcpy(&v4.sin_addr, peer.address.data(), 4);
    v4.sin_port = htons(peer.port);
    return sizeof v4;
}

struct AddressesFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

namespace {

std::optional<Peer> Lookup(const std::string& host, const std::string& port, int flags,
                           std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    // The port must be a number, so no service name is looked up; AI_NUMERICHOST from
    // FromNumbers() makes a host name fail at once instead of being asked for.
    hints.ai_flags = AI_NUMERICSERV | flags;
    addrinfo* found = nullptr;
    if (const int fault = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); fault != 0) {
        why = "cannot find " + host + ": " + gai_strerror(fault);
        return std::nullopt;
    }
    // Owns the list from here on, so both returns below free it.
    const std::unique_ptr<addrinfo, AddressesFree> addresses(found);
    // IPv4 first where a name has both: audio devices listen there, not always on IPv6.
    for (const int family : {AF_INET, AF_INET6})
        for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
            if (entry->ai_family != family) continue;
            sockaddr_storage address{};
            std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
            return PeerOf(address);
        }
    why = "cannot find an IP address of " + host;
    return std::nullopt;
}

}  // namespace

std::optional<Peer> UdpSocket::Resolve(const std::string& host, const std::string& port,
                                       std::string& why) {
    return Lookup(host, port, 0, why);
}

std::optional<Peer> UdpSocket::FromNumbers(const std::string& host, const std::string& port) {
    std::string why;
    return Lookup(host, port, AI_NUMERICHOST, why);
}

UdpSocket::UdpSocket(Peer::Family family)
    : m_socket(socket(family == Peer::Family::V6 ? AF_INET6 : AF_INET,
                      SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)),
      m_family(family),
      m_buffer(largestDatagram) {
    // The descriptor is a plain int, and a constructor that throws runs no destructor: here there
    // is nothing to close yet, but the bind failure below must close the socket itself.
    if (m_socket < 0) throw std::system_error(errno, std::generic_category(), "socket");
    // Port 0: the system picks one, which only answers come back to.
    Peer any;
    // The address stays all zeros, the wildcard of either family, so the socket receives on every
    // local interface.
    any.family = family;
    sockaddr_storage address{};
    const socklen_t length = AddressOf(any, address);
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // Kept before close, which may change errno.
        const int fault = errno;
        close(m_socket);
        throw std::system_error(fault, std::generic_category(), "bind");
    }
}

UdpSocket::~UdpSocket() {
    close(m_socket);
}

// The port is the one the system picked at bind; the address is still the wildcard.
Peer UdpSocket::local() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    return PeerOf(address);
}

bool UdpSocket::send(const Peer& to, const std::vector<std::uint8_t>& packet) {
    // Refused before the system call, with errno set so that the caller finds a reason as it does
    // for a failed sendto.
    if (to.family != m_family) {
        errno = EAFNOSUPPORT;
        return false;
    }
    sockaddr_storage address{};
    const socklen_t length = AddressOf(to, address);
    return sendto(m_socket, packet.data(), packet.size(), 0,
                  reinterpret_cast<const sockaddr*>(&address),
                  length) == static_cast<ssize_t>(packet.size());
}

std::optional<UdpSocket::Datagram> UdpSocket::receive() {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const ssize_t size = recvfrom(m_socket, m_buffer.data(), m_buffer.size(), 0,
                                  reinterpret_cast<sockaddr*>(&address), &length);
    // An empty queue and a failed read both end here, as the socket never waits; a datagram of no
    // bytes has size 0 and is still returned.
    if (size < 0) return std::nullopt;
    return Datagram{PeerOf(address), m_buffer.data(), static_cast<std::size_t>(size)};
}

}  // namespace mixer::osc
