#include "StripScheme.h"

#include <algorithm>
#include <cmath>

namespace mixer::osc {

namespace {

constexpr const char* gainPath = "/strip/gain";
constexpr const char* mutePath = "/strip/mute";
constexpr const char* meterPath = "/strip/meter";
// Audio and MIDI tracks and busses, in the workstation's order.
constexpr std::int32_t stripTypes = 1 | 2 | 4 | 8;
// Feedback of the buttons (mutes, among others), of the variable controls (gains) and of the
// meters, in dB.
constexpr std::int32_t feedback = 1 | 2 | 128;
constexpr std::int32_t gainInDb = 0;
// The quietest gain a workstation takes; it keeps anything below as silence.
constexpr double quietest = -193;
// What a workstation reports, silence (-200) included; the panel's faders reach +10 dB and
// their ceilings +24.
constexpr double lowestReported = -200;
constexpr double highestReported = 24;

// A strip's number and a number after it, the shape of every strip message the device sends;
// either missing where the message has another shape.
struct StripAndValue {
    const std::int32_t* strip = nullptr;
    std::optional<double> value;
};

StripAndValue StripAndValueOf(const Message& message) {
    StripAndValue read;
    if (message.arguments.size() == 2)
        read.strip = std::get_if<std::int32_t>(&message.arguments[0]);
    if (read.strip) read.value = NumberOf(message.arguments[1]);
    return read;
}

bool Reportable(double db) {
    return std::isfinite(db) && db >= lowestReported && db <= highestReported;
}

}  // namespace

std::vector<Message> StripScheme::ask(const std::vector<int>&) const {
    // Bank size 0: every strip at once, numbered from 1.
    return {{"/set_surface", {std::int32_t{0}, stripTypes, feedback, gainInDb}}};
}

std::vector<Message> StripScheme::renew(const std::vector<int>& strips) const {
    // A gain asked for without a value is answered, though without the strip's number: a
    // sign of life, not a level.
    if (strips.empty()) return ask(strips);
    return {{gainPath, {std::int32_t{strips.front()}}}};
}

Message StripScheme::set(int strip, double levelDb) const {
    return {gainPath, {std::int32_t{strip}, static_cast<float>(std::max(levelDb, quietest))}};
}

std::optional<Message> StripScheme::mute(int strip, bool muted) const {
    return Message{mutePath, {std::int32_t{strip}, std::int32_t{muted ? 1 : 0}}};
}

Reading StripScheme::read(const Message& message) const {
    const auto [strip, value] = StripAndValueOf(message);
    if (message.path == meterPath) {
        if (!value || !Reportable(*value))
            return {Reading::Kind::Malformed, strip ? *strip : 0, 0,
                    "a meter takes a strip's number and a finite level from -200 to +24 dB"};
        // The quietest a workstation reports is silence.
        return {Reading::Kind::Meter, *strip, *value <= quietest ? -INFINITY : *value, {}};
    }
    if (message.path == mutePath) {
        if (!value || (*value != 0 && *value != 1))
            return {Reading::Kind::Malformed, strip ? *strip : 0, 0,
                    "a mute takes a strip's number and 0 or 1"};
        Reading reading{Reading::Kind::Mute, *strip, 0, {}};
        reading.muted = *value == 1;
        return reading;
    }
    if (message.path != gainPath) return {};
    // The answer to renew()'s question names no strip.
    if (message.arguments.size() == 1) return {};
    if (!value)
        return {Reading::Kind::Malformed, 0, 0, "a gain takes a strip's number and a level"};
    if (!Reportable(*value))
        return {Reading::Kind::Malformed, *strip, 0,
                "a gain must be a finite level from -200 to +24 dB"};
    return {Reading::Kind::Level, *strip, *value, {}};
}

}  // namespace mixer::osc
