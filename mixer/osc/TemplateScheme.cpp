#include "TemplateScheme.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mixer::osc {

TemplateScheme::TemplateScheme(const DeviceSettings& device)
    : m_before(device.pathBefore),
      m_after(device.pathAfter),
      m_digits(device.digits),
      m_law(device.law.value()),
      m_subscribe(device.subscribe) {}

std::string TemplateScheme::pathOf(int strip) const {
    std::string number = std::to_string(strip);
    if (static_cast<int>(number.size()) < m_digits)
        number.insert(0, static_cast<std::size_t>(m_digits) - number.size(), '0');
    return m_before + number + m_after;
}

std::vector<Message> TemplateScheme::ask(const std::vector<int>& strips) const {
    std::vector<Message> messages;
    if (!m_subscribe.empty()) messages.push_back({m_subscribe, {}});
    for (const int strip : strips) messages.push_back({pathOf(strip), {}});
    return messages;
}

std::vector<Message> TemplateScheme::renew(const std::vector<int>& strips) const {
    // The subscription lapses unless renewed; the questions are answered, a sign of life.
    return ask(strips);
}

Message TemplateScheme::set(int strip, double levelDb) const {
    const double position = std::clamp(m_law.positionAt(levelDb), 0.0, 1.0);
    return {pathOf(strip), {static_cast<float>(position)}};
}

Reading TemplateScheme::read(const Message& message) const {
    const std::string& path = message.path;
    if (path.size() <= m_before.size() + m_after.size() || !path.starts_with(m_before) ||
        !path.ends_with(m_after))
        return {};
    const char* first = path.data() + m_before.size();
    const char* last = path.data() + path.size() - m_after.size();
    int strip = 0;
    const auto [end, fault] = std::from_chars(first, last, strip);
    // Only the path the panel would write itself: no sign, no extra zeros.
    if (fault != std::errc{} || end != last || strip < 1 || pathOf(strip) != path) return {};
    const std::optional<double> position =
        message.arguments.size() == 1 ? NumberOf(message.arguments[0]) : std::nullopt;
    if (!position) return {Reading::Kind::Malformed, strip, 0, "a fader takes one number"};
    const double at = *position;
    if (!std::isfinite(at) || at < 0 || at > 1)
        return {Reading::Kind::Malformed, strip, 0, "a fader's position must be from 0 to 1"};
    return {Reading::Kind::Level, strip, m_law.levelAt(at), {}};
}

}  // namespace mixer::osc
