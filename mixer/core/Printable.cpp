/*
 * Turns text of unknown content into text fit to be shown. Each pass decodes one UTF-8 sequence
 * from the front and either copies it whole or writes each of its bytes as an escape such as \x1b.
 * Bytes that do not decode and control characters are escaped everywhere, format marks only for a
 * terminal. In a window the marks stay, and Isolated puts a pair of isolates around the text.
 */
#include "mixer/Printable.h"

#include <cstdint>
#include <optional>

namespace mixer {

namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The UTF-8 sequence at the start of Text, or none where it is not a valid, shortest one.
std::optional<Decoded> DecodeOne(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    // Reads the first byte without a check, so the text must not be empty; the loop in Printable
    // sees to that.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return Decoded{lead, 1};
    // c0 and c1 could only begin overlong forms, so they are no leads.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fU;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0U) != 0x80) return std::nullopt;
        // Six bits a byte: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        code = (code << 6) | (byte(at) & 0x3fU);
    }
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < shortest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return std::nullopt;
    return Decoded{code, length};
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029;
}

// Marks that change the direction or hide themselves: shown on a terminal they would reorder
// or hide what follows.
bool IsFormatMark(char32_t code) {
    return code == 0x061c || code == 0x200b || code == 0x200e || code == 0x200f ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0xfeff;
}

void Escape(std::string_view bytes, std::string& out) {
    static constexpr char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0x0fU];
    }
}

}  // namespace

std::string Printable(std::string_view text, Shown where) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Decoded> one = DecodeOne(text);
        // A byte that does not decode is escaped alone, and decoding starts again at the next one.
        const std::size_t length = one ? one->length : 1;
        const bool hidden = !one || IsControl(one->codePoint) ||
                            (where == Shown::OnATerminal && IsFormatMark(one->codePoint));
        if (hidden)
            Escape(text.substr(0, length), out);
        else
            out += text.substr(0, length);
        text.remove_prefix(length);
    }
    return out;
}

std::string Isolated(std::string_view text) {
    // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
    return "\u2068" + Printable(text, Shown::InAWindow) + "\u2069";
}

}  // namespace mixer
