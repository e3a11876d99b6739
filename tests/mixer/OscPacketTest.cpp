// OSC packets as the mixer reads and writes them: what liblo makes is read back the same,
// bundles are opened, and anything that is not OSC is refused in words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OscPacket.h"

namespace {

using mixer::osc::Message;
using Bytes = std::vector<std::uint8_t>;

// Checks OSC decoding against packets made by Encode and against bytes laid out by hand. Word
// writes a 32-bit number with its highest byte first, as OSC requires, and Bundle uses it to wrap
// packets as elements. Decode gives either messages or a reason in words: Decoded takes the
// messages and fails the test on a reason, while the NotOscPackets cases demand a reason.
Bytes Word(std::uint32_t Value) {
    return {std::uint8_t(Value >> 24), std::uint8_t(Value >> 16), std::uint8_t(Value >> 8),
            std::uint8_t(Value)};
}

// The header is 16 bytes: "#bundle" with its ending zero, then an eight-byte time tag of 1, which
// OSC defines as "immediately". Each element follows its own size, so the first size is at byte
// 16, where WithLength expects it.
Bytes Bundle(const std::vector<Bytes>& Elements) {
    Bytes Packet{'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (const Bytes& Element : Elements) {
        const Bytes Size = Word(static_cast<std::uint32_t>(Element.size()));
        Packet.insert(Packet.end(), Size.begin(), Size.end());
        Packet.insert(Packet.end(), Element.begin(), Element.end());
    }
    return Packet;
}

// ASSERT cannot be used in a function that returns a value, so a refusal is recorded as a failure
// and an empty list goes back to the caller.
std::vector<Message> Decoded(const Bytes& Packet) {
    const auto Read = mixer::osc::Decode(Packet.data(), Packet.size());
    if (const auto* Why = std::get_if<std::string>(&Read)) {
        ADD_FAILURE() << *Why;
        return {};
    }
    return std::get<std::vector<Message>>(Read);
}

TEST(OscPacket, WhatIsWrittenIsReadBackAndBundlesAreOpened) {
    const Message Gain{"/strip/gain", {std::int32_t{3}, -6.5f}};
    const Message Name{"/strip/name", {std::int32_t{3}, std::string("Vocal"), 0.25}};
    EXPECT_EQ(Decoded(mixer::osc::Encode(Gain)), std::vector<Message>{Gain});
    // The inner bundle's message comes out in the same flat list, in packet order.
    EXPECT_EQ(Decoded(Bundle({mixer::osc::Encode(Gain), Bundle({mixer::osc::Encode(Name)})})),
              (std::vector<Message>{Gain, Name}));
    EXPECT_EQ(mixer::osc::Describe(Name), "/strip/name 3 \"Vocal\" 0.25");
    // A device's text in a log line stays printable.
    EXPECT_EQ(mixer::osc::Describe({"/a\n", {std::string("x\x1b[2J")}}), "/a? \"x?[2J\"");
}

TEST(OscPacket, ArgumentsOfOtherTypesAreKeptAsTheirTagsOnly) {
    // /x ,Ti : true, then an integer.
    const Bytes Packet{'/', 'x', 0, 0, ',', 'T', 'i', 0, 0, 0, 0, 7};
    // True has no argument bytes, so the four bytes after the tags belong to the integer; taking
    // any for T would lose the 7.
    const std::vector<Message> Read = Decoded(Packet);
    ASSERT_EQ(Read.size(), 1u);
    EXPECT_EQ(Read[0].arguments,
              (std::vector<mixer::osc::Argument>{mixer::osc::OtherArgument{'T'}, std::int32_t{7}}));
}

struct NotOsc {
    std::string Name;
    Bytes Packet;
};

class NotOscPackets : public testing::TestWithParam<NotOsc> {};

TEST_P(NotOscPackets, AreRefusedInWords) {
    const auto Read = mixer::osc::Decode(GetParam().Packet.data(), GetParam().Packet.size());
    ASSERT_TRUE(std::holds_alternative<std::string>(Read));
    EXPECT_FALSE(std::get<std::string>(Read).empty());
}

// Depth counts the bundles around one message; 0 gives the bare message.
Bytes Nested(int Depth) {
    Bytes Packet = mixer::osc::Encode({"/x", {}});
    for (int Level = 0; Level < Depth; ++Level) Packet = Bundle({Packet});
    return Packet;
}

// Overwrites bytes 16 to 19, the first element's size, in a copy. The packet must be a bundle with
// at least one element, as the copy does not make room.
Bytes WithLength(Bytes Packet, std::uint32_t Length) {
    const Bytes Size = Word(Length);
    std::copy(Size.begin(), Size.end(), Packet.begin() + 16);
    return Packet;
}

// Each packet breaks one rule. ArgumentCutShort, for example, has tags for two integers but bytes
// for one, and WithLength claims 400 bytes, or none, for an element that is really there.
const NotOsc NotOscCases[] = {
    {"Empty", {}},
    {"NotAWholeWord", {'/', 'x', 0}},
    {"NoTypeTags", {'/', 'x', 0, 0, 'i', 0, 0, 0}},
    {"PathNotEnded", {'/', 'x', 'y', 'z'}},
    {"ArgumentCutShort", {'/', 'x', 0, 0, ',', 'i', 'i', 0, 0, 0, 0, 1}},
    {"UnknownType", {'/', 'x', 0, 0, ',', 'Q', 0, 0, 0, 0, 0, 1}},
    {"BundleCutShort", {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0}},
    {"ElementLongerThanTheBundle", WithLength(Bundle({mixer::osc::Encode({"/x", {}})}), 400)},
    {"ElementOfNoLength", WithLength(Bundle({mixer::osc::Encode({"/x", {}})}), 0)},
    {"NestedTooDeep", Nested(9)},
};
INSTANTIATE_TEST_SUITE_P(, NotOscPackets, testing::ValuesIn(NotOscCases),
                         [](const auto& Info) { return Info.param.Name; });

// Together with NestedTooDeep this fixes the limit: eight bundles are read, nine are refused.
TEST(OscPacket, BundlesNestedEightDeepAreRead) {
    EXPECT_EQ(Decoded(Nested(8)).size(), 1u);
}

}  // namespace
