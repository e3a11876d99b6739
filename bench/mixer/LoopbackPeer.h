#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "OscPacket.h"

// The other end of the mixer's OSC for the benchmarks, on loopback: a device, or a second
// surface of one. Blocking, with a deadline.
class LoopbackPeer {
  public:
    LoopbackPeer() : m_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackPeer() { close(m_socket); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t port() const { return m_port; }
    int descriptor() const { return m_socket; }

    void send(const mixer::osc::Message& message, const sockaddr_in& to) const {
        const std::vector<std::uint8_t> packet = mixer::osc::Encode(message);
        sendto(m_socket, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    void send(const mixer::osc::Message& message, std::uint16_t port) const {
        send(message, To(port));
    }

    // The messages of the next packet, and who sent it; none within the deadline.
    struct Received {
        std::vector<mixer::osc::Message> messages;
        sockaddr_in sender;
    };
    std::optional<Received> receive(int milliseconds) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, milliseconds) <= 0) return std::nullopt;
        Received received{{}, {}};
        socklen_t length = sizeof received.sender;
        const ssize_t size = recvfrom(m_socket, m_buffer.data(), m_buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&received.sender), &length);
        if (size <= 0) return received;
        const auto decoded = mixer::osc::Decode(m_buffer.data(), static_cast<std::size_t>(size));
        if (const auto* messages = std::get_if<std::vector<mixer::osc::Message>>(&decoded))
            received.messages = *messages;
        return received;
    }

    static sockaddr_in To(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

  private:
    int m_socket;
    std::uint16_t m_port = 0;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(65'536);
};
