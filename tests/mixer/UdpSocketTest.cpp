// The mixer's UDP socket on loopback, both address families: where a device's address leads,
// and a packet there and back with its sender.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "UdpSocket.h"

namespace {

using mixer::osc::Peer;
using mixer::osc::UdpSocket;

// A host and port as a user would give them, and the text of the peer they should lead to. An IPv6
// address is put in brackets, so that its own colons are not taken for the one before the port.
struct Address {
    std::string Host;
    std::string Port;
    std::string Found;
};

class Addresses : public testing::TestWithParam<Address> {};

TEST_P(Addresses, LeadToTheirPeer) {
    std::string Why;
    const std::optional<Peer> Found = UdpSocket::Resolve(GetParam().Host, GetParam().Port, Why);
    // Why is shown on failure, and the test stops there because an empty optional has no peer to
    // compare.
    ASSERT_TRUE(Found) << Why;
    EXPECT_EQ(Found->text(), GetParam().Found);
}

INSTANTIATE_TEST_SUITE_P(, Addresses,
                         testing::Values(Address{"127.0.0.1", "3819", "127.0.0.1:3819"},
                                         Address{"::1", "9", "[::1]:9"},
                                         Address{"2001:db8::7", "10023", "[2001:db8::7]:10023"},
                                         // A name with both families: the IPv4 one.
                                         Address{"localhost", "10023", "127.0.0.1:10023"}));

// Polls up to 200 times with 5 ms between, so a lost packet ends in an empty result after about a
// second instead of a hang.
std::optional<UdpSocket::Datagram> Arrival(UdpSocket& Socket) {
    for (int Try = 0; Try < 200; ++Try) {
        if (auto Packet = Socket.receive()) return Packet;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

class Families : public testing::TestWithParam<Peer::Family> {};

TEST_P(Families, APacketArrivesWithItsSenderAndNothingElseWaits) {
    // An optional lets the socket be made inside the try and still be used after it. A machine
    // without this family skips the test rather than failing it.
    std::optional<UdpSocket> Device;
    try {
        Device.emplace(GetParam());
    } catch (const std::system_error& Fault) {
        GTEST_SKIP() << "no socket of this family here: " << Fault.what();
    }
    UdpSocket Mixer(GetParam());
    EXPECT_FALSE(Mixer.receive());
    const bool V6 = GetParam() == Peer::Family::V6;
    std::string Why;
    // Port 1 is a placeholder for Resolve; the next line puts in the port that Device really has.
    Peer To = UdpSocket::Resolve(V6 ? "::1" : "127.0.0.1", "1", Why).value();
    To.port = Device->local().port;
    // An OSC message without arguments: the address "/x" and the type tag "," are each filled with
    // zeros to four bytes.
    const std::vector<std::uint8_t> Packet{'/', 'x', 0, 0, ',', 0, 0, 0};
    if (!Mixer.send(To, Packet)) GTEST_SKIP() << "no loopback of this family here";
    const auto Received = Arrival(*Device);
    ASSERT_TRUE(Received);
    EXPECT_EQ(std::vector<std::uint8_t>(Received->data, Received->data + Received->size), Packet);
    EXPECT_EQ(Received->sender.port, Mixer.local().port);
    EXPECT_EQ(Received->sender.text(),
              (V6 ? "[::1]:" : "127.0.0.1:") + std::to_string(Mixer.local().port));
    // One send must give one packet, so nothing may be waiting after the first.
    EXPECT_FALSE(Device->receive());
    // A socket of one family sends to no peer of the other.
    Peer Other = To;
    // Just the family is changed, so a refusal cannot be due to the port.
    Other.family = V6 ? Peer::Family::V4 : Peer::Family::V6;
    EXPECT_FALSE(Mixer.send(Other, Packet));
}

INSTANTIATE_TEST_SUITE_P(, Families, testing::Values(Peer::Family::V4, Peer::Family::V6),
                         [](const auto& Info) {
                             return Info.param == Peer::Family::V4 ? "IPv4" : "IPv6";
                         });

}  // namespace
