#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mixer::osc {

// An argument of a type the mixer reads; any other type is kept as its tag only.
struct OtherArgument {
    char tag;
    friend bool operator==(const OtherArgument&, const OtherArgument&) = default;
};
using Argument = std::variant<std::int32_t, float, double, std::string, OtherArgument>;

struct Message {
    std::string path;
    std::vector<Argument> arguments;

    friend bool operator==(const Message&, const Message&) = default;
};

// The argument as a number, if it is one: int32, float or double.
std::optional<double> NumberOf(const Argument& argument);

// The messages of one UDP packet, in order, bundles opened to a depth of 8; or, for a packet
// that is not OSC, why in words. Liblo checks each message; nothing of a bad packet is kept.
std::variant<std::vector<Message>, std::string> Decode(const std::uint8_t* data, std::size_t size);

// The message as a packet.
std::vector<std::uint8_t> Encode(const Message& message);

// The message for the log: its path and arguments.
std::string Describe(const Message& message);

}  // namespace mixer::osc
