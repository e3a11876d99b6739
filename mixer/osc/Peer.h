#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mixer::osc {

// A UDP sender or receiver: an IPv4 or IPv6 address and a port, compared as numbers.
struct Peer {
    enum class Family : std::uint8_t { V4, V6 };

    Family family = Family::V4;
    std::array<std::uint8_t, 16> address{};  // IPv4 in the first four
    std::uint16_t port = 0;

    friend bool operator==(const Peer&, const Peer&) = default;
    std::string text() const;  // 192.0.2.10:3819, [2001:db8::1]:3819
};

}  // namespace mixer::osc
