/*
 * Turns strip numbers and levels in dB into messages on a console's own paths, and the console's
 * messages back into readings. The device's settings are copied once at construction, and the
 * methods keep no other state. Outgoing paths are built from the settings' templates, and read()
 * finds the channel by matching a path against those same templates, so both directions agree on
 * how a number is written. Levels pass through the law each way: dB to position in set(), position
 * to dB in read().
 */
#include "TemplateScheme.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mixer::osc {

namespace {

// The channel whose path, made from Path, this is: only the path the panel would write
// itself, with no sign and no extra zeros.
std::optional<int> ChannelOf(const ChannelPath& path, const std::string& written) {
    // Strictly longer than both parts together, so at least one character is left for the number
    // and the two matches cannot overlap.
    if (written.size() <= path.before.size() + path.after.size() ||
        !written.starts_with(path.before) || !written.ends_with(path.after))
        return std::nullopt;
    const char* first = written.data() + path.before.size();
    const char* last = written.data() + written.size() - path.after.size();
    int channel = 0;
    const auto [end, fault] = std::from_chars(first, last, channel);
    // Writing the number back settles its zeros: with two digits, /ch/01/mix/fader gives 1 and is
    // written the same, while /ch/1/mix/fader also gives 1 but is refused.
    if (fault != std::errc{} || end != last || channel < 1 || path.of(channel) != written)
        return std::nullopt;
    return channel;
}

}  // namespace

// The law is required here: value() throws std::bad_optional_access where the settings have none.
TemplateScheme::TemplateScheme(const DeviceSettings& device)
    : m_fader(device.fader),
      m_mute(device.mute),
      m_muteValue(device.muteValue),
      m_law(device.law.value()),
      m_subscribe(device.subscribe) {}

std::vector<Message> TemplateScheme::ask(const std::vector<int>& strips) const {
    std::vector<Message> messages;
    if (!m_subscribe.empty()) messages.push_back({m_subscribe, {}});
    for (const int strip : strips) {
        messages.push_back({m_fader.of(strip), {}});
        if (m_mute) messages.push_back({m_mute->of(strip), {}});
    }
    return messages;
}

std::vector<Message> TemplateScheme::renew(const std::vector<int>& strips) const {
    // The subscription lapses unless renewed; the questions are answered, a sign of life.
    return ask(strips);
}

Message TemplateScheme::set(int strip, double levelDb) const {
    // Held to the range that read() accepts for a position.
    const double position = std::clamp(m_law.positionAt(levelDb), 0.0, 1.0);
    return {m_fader.of(strip), {static_cast<float>(position)}};
}

std::optional<Message> TemplateScheme::mute(int strip, bool muted) const {
    if (!m_mute) return std::nullopt;
    // With m_muteValue 0, muting sends 0 and unmuting 1 - 0 = 1; this relies on the setting being
    // 0 or 1.
    return Message{m_mute->of(strip), {std::int32_t{muted ? m_muteValue : 1 - m_muteValue}}};
}

Reading TemplateScheme::read(const Message& message) const {
    if (m_mute)
        if (const std::optional<int> strip = ChannelOf(*m_mute, message.path)) {
            const std::optional<double> value =
                message.arguments.size() == 1 ? NumberOf(message.arguments[0]) : std::nullopt;
            if (!value || (*value != 0 && *value != 1))
                return {Reading::Kind::Malformed, *strip, 0, "a mute takes one number, 0 or 1"};
            Reading reading{Reading::Kind::Mute, *strip, 0, {}};
            reading.muted = *value == m_muteValue;
            return reading;
        }
    const std::optional<int> channel = ChannelOf(m_fader, message.path);
    // Neither a mute's path nor a fader's: a default reading, not a malformed one.
    if (!channel) return {};
    const int strip = *channel;
    const std::optional<double> position =
        message.arguments.size() == 1 ? NumberOf(message.arguments[0]) : std::nullopt;
    if (!position) return {Reading::Kind::Malformed, strip, 0, "a fader takes one number"};
    const double at = *position;
    // NaN compares false with both bounds, so only the finite test keeps it from reaching the law.
    if (!std::isfinite(at) || at < 0 || at > 1)
        return {Reading::Kind::Malformed, strip, 0, "a fader's position must be from 0 to 1"};
    return {Reading::Kind::Level, strip, m_law.levelAt(at), {}};
}

}  // namespace mixer::osc
