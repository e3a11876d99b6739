/*
 * Turns packets into messages and back by way of liblo, without a liblo type in the header.
 * Decode() gives a copy of the packet to Elements(), which opens bundles itself and leaves each
 * plain message to OneMessage(), where liblo checks it. Both hand a failure up as words, with an
 * empty string for success, and the first failure ends the whole packet. Encode() takes the
 * opposite way, and Describe() makes a message fit for the log.
 */
#include "OscPacket.h"

#include <lo/lo_lowlevel.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

namespace mixer::osc {

namespace {

// Elements() calls itself for each level, so this also bounds the stack a packet can use. Eight
// bundles inside one another are opened; a ninth is refused.
constexpr int deepestBundle = 8;
constexpr char bundleMark[] = "#bundle";  // with its nul, 8 bytes
constexpr std::size_t bundleHead = 16;    // the mark and the time tag

// Put together byte by byte, so neither the host's byte order nor the alignment matters: the bytes
// 0, 0, 0, 20 give 20.
std::uint32_t BigEndian(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

template <class Value>
Value Read(const unsigned char* at) {
    // Copied rather than read through a cast pointer, since a double may lie where only 4-byte
    // alignment holds. The bytes must be in the host's order already, as liblo's decoding leaves
    // them.
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

struct MessageFree {
    void operator()(lo_message message) const { lo_message_free(message); }
};
using OwnedMessage = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

std::string OneMessage(std::uint8_t* data, std::size_t size, std::vector<Message>& into) {
    int result = 0;
    const OwnedMessage decoded(lo_message_deserialise(data, size, &result));
    if (!decoded) return "not an OSC message (liblo's error " + std::to_string(result) + ")";
    // Checked by liblo's decoding: a terminated, padded path at the packet's start.
    Message message{lo_get_path(data, static_cast<ssize_t>(size)), {}};
    const char* types = lo_message_get_types(decoded.get());
    lo_arg** values = lo_message_get_argv(decoded.get());
    const int count = lo_message_get_argc(decoded.get());
    for (int index = 0; index < count; ++index) {
        // Liblo's arguments lie in the message's own bytes, 4-aligned: read, never bound to
        // its 8-aligned union.
        const auto* value = reinterpret_cast<const unsigned char*>(values[index]);
        switch (types[index]) {
            case LO_INT32:
                message.arguments.emplace_back(Read<std::int32_t>(value));
                break;
            case LO_FLOAT:
                message.arguments.emplace_back(Read<float>(value));
                break;
            case LO_DOUBLE:
                message.arguments.emplace_back(Read<double>(value));
                break;
            case LO_STRING:
            case LO_SYMBOL:
                // A symbol becomes a plain string here, and Encode() would send it as one.
                message.arguments.emplace_back(std::string(reinterpret_cast<const char*>(value)));
                break;
            default:
                // Kept as a placeholder, so that the arguments after it stay at the positions they
                // were sent in.
                message.arguments.emplace_back(OtherArgument{types[index]});
        }
    }
    into.push_back(std::move(message));
    return {};
}

std::string Elements(std::uint8_t* data, std::size_t size, int depth, std::vector<Message>& into) {
    // The size is tested first, so that memcmp never reads past a short element. Whatever lacks
    // the mark is taken for a message at any depth, so one inside the eighth bundle is still read.
    if (size < sizeof bundleMark || std::memcmp(data, bundleMark, sizeof bundleMark) != 0)
        return OneMessage(data, size, into);
    if (depth >= deepestBundle) return "bundles nested deeper than " + std::to_string(depth);
    if (size < bundleHead) return "a bundle cut short";
    // A bundle of just its 16-byte head skips the loop: valid, with no messages.
    for (std::size_t at = bundleHead; at < size;) {
        if (size - at < 4) return "a bundle's element cut short";
        const std::uint32_t length = BigEndian(data + at);
        at += 4;
        // Compared with what is left, since at never passes size and the subtraction cannot wrap.
        // In a bundle of 40 bytes the first element starts at 20: a length of 20 ends it exactly,
        // 24 is refused. A length of 0 is refused as no message fits in it.
        if (length == 0 || length % 4 != 0 || length > size - at)
            return "a bundle's element of a wrong length";
        if (std::string why = Elements(data + at, length, depth + 1, into); !why.empty())
            return why;
        at += length;
    }
    return {};
}

}  // namespace

// A double holds every int32 and float exactly, so nothing is rounded here.
std::optional<double> NumberOf(const Argument& argument) {
    if (const auto* whole = std::get_if<std::int32_t>(&argument)) return double(*whole);
    if (const auto* single = std::get_if<float>(&argument)) return double(*single);
    if (const auto* precise = std::get_if<double>(&argument)) return *precise;
    return std::nullopt;
}

std::variant<std::vector<Message>, std::string> Decode(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size % 4 != 0) return std::string("a packet whose length is not OSC's");
    // Liblo's decoding takes a writable buffer; the caller's stays as it was.
    std::vector<std::uint8_t> copy(data, data + size);
    std::vector<Message> messages;
    if (std::string why = Elements(copy.data(), copy.size(), 0, messages); !why.empty()) return why;
    return messages;
}

std::vector<std::uint8_t> Encode(const Message& message) {
    const OwnedMessage encoded(lo_message_new());
    // An OtherArgument matches none of the branches and adds nothing, as only its tag was kept.
    for (const Argument& argument : message.arguments) {
        if (const auto* whole = std::get_if<std::int32_t>(&argument))
            lo_message_add_int32(encoded.get(), *whole);
        else if (const auto* single = std::get_if<float>(&argument))
            lo_message_add_float(encoded.get(), *single);
        else if (const auto* precise = std::get_if<double>(&argument))
            lo_message_add_double(encoded.get(), *precise);
        else if (const auto* text = std::get_if<std::string>(&argument))
            lo_message_add_string(encoded.get(), text->c_str());
    }
    std::size_t size = 0;
    // Given no buffer, liblo allocates one and writes its length to size; it is the caller's to
    // free once copied.
    void* bytes = lo_message_serialise(encoded.get(), message.path.c_str(), nullptr, &size);
    std::vector<std::uint8_t> packet(static_cast<std::uint8_t*>(bytes),
                                     static_cast<std::uint8_t*>(bytes) + size);
    std::free(bytes);
    return packet;
}

namespace {

// What a device sent, safe for a log line: printable, and not too long.
std::string Printable(const std::string& text) {
    constexpr std::size_t longest = 64;
    std::string shown;
    // A line break becomes '?', so one message stays on one log line. So do bytes from 128 up,
    // whether char is signed or not.
    for (const char c : text.substr(0, longest)) shown += c >= ' ' && c < 127 ? c : '?';
    return text.size() > longest ? shown + "..." : shown;
}

}  // namespace

std::string Describe(const Message& message) {
    std::ostringstream out;
    out << Printable(message.path);
    // With strings and other types handled first, what is left is a number, so NumberOf() is
    // dereferenced unchecked. A new alternative in Argument needs a branch of its own here.
    for (const Argument& argument : message.arguments) {
        out << ' ';
        if (const auto* text = std::get_if<std::string>(&argument))
            out << '"' << Printable(*text) << '"';
        else if (const auto* other = std::get_if<OtherArgument>(&argument))
            out << "(" << other->tag << ")";
        else
            out << *NumberOf(argument);
    }
    return out.str();
}

}  // namespace mixer::osc
