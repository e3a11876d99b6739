#pragma once

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OscPacket.h"
#include "UdpSocket.h"

// The other end of the mixer's OSC for the benchmarks, on the mixer's own socket and packets:
// a device, or a second surface of one. Blocking, with a deadline.
class LoopbackPeer {
  public:
    std::uint16_t port() const { return m_socket.local().port; }

    void send(const mixer::osc::Message& message, const mixer::osc::Peer& to) {
        m_socket.send(to, mixer::osc::Encode(message));
    }
    void send(const mixer::osc::Message& message, std::uint16_t port) { send(message, To(port)); }

    // The messages of the next packet, and who sent it; none within the deadline.
    struct Received {
        std::vector<mixer::osc::Message> messages;
        mixer::osc::Peer sender;
    };
    std::optional<Received> receive(int milliseconds) {
        pollfd waiting{m_socket.descriptor(), POLLIN, 0};
        if (poll(&waiting, 1, milliseconds) <= 0) return std::nullopt;
        const std::optional<mixer::osc::UdpSocket::Datagram> packet = m_socket.receive();
        if (!packet) return std::nullopt;
        Received received{{}, packet->sender};
        const auto decoded = mixer::osc::Decode(packet->data, packet->size);
        if (const auto* messages = std::get_if<std::vector<mixer::osc::Message>>(&decoded))
            received.messages = *messages;
        return received;
    }

  private:
    static mixer::osc::Peer To(std::uint16_t port) {
        std::string why;
        mixer::osc::Peer peer = mixer::osc::UdpSocket::Resolve("127.0.0.1", "1", why).value();
        peer.port = port;
        return peer;
    }

    mixer::osc::UdpSocket m_socket{mixer::osc::Peer::Family::V4};
};
