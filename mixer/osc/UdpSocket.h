#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Peer.h"

namespace mixer::osc {

// A non-blocking UDP socket on a port the system picks, of one address family: a client's,
// which talks to the peers it chooses and listens to nobody in particular.
class UdpSocket {
  public:
    // The address of host and port, a number or a name; or why not, in words. A name may take
    // the name server's time: only a thread that holds no window asks for one.
    static std::optional<Peer> Resolve(const std::string& host, const std::string& port,
                                       std::string& why);
    // The address where host is one in numbers, which needs no name server; none otherwise.
    static std::optional<Peer> FromNumbers(const std::string& host, const std::string& port);

    // Throws std::system_error when the system gives no socket.
    explicit UdpSocket(Peer::Family family);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    int descriptor() const { return m_socket; }
    Peer::Family family() const { return m_family; }
    Peer local() const;
    // False, with errno, when the system refuses it.
    bool send(const Peer& to, const std::vector<std::uint8_t>& packet);
    struct Datagram {
        Peer sender;
        const std::uint8_t* data;  // valid until the next receive()
        std::size_t size;
    };
    // The next packet waiting; none when nothing is.
    std::optional<Datagram> receive();

  private:
    int m_socket;
    Peer::Family m_family;
    std::vector<std::uint8_t> m_buffer;
};

}  // namespace mixer::osc
