#include "mixer/Settings.h"

#include "mixer/Printable.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace mixer {

namespace {

// A fault in the file, where it is.
struct Fault {
    std::string message;
};

std::string Where(const std::string& path, const toml::source_region& region) {
    std::ostringstream out;
    out << path << ':' << region.begin.line << ':' << region.begin.column;
    return out.str();
}

// A settings file is a few kilobytes; anything this large is not one.
constexpr std::size_t largestFile = 1 << 20;

std::string_view Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The key of a line that sets one, "name = ...", or nothing.
std::string_view KeyOfLine(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == '[') return {};
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return {};
    return Trimmed(trimmed.substr(0, equals));
}

// How much deeper in brackets a line of a value leaves the text, outside quoted strings.
int Depth(std::string_view line) {
    int depth = 0;
    char quote = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quote) {
            if (c == '\\' && quote == '"')
                ++at;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            break;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return depth;
}

// The table and key that the parser was reading at line Line (1 from the top) of Text, as
// "table.key", "table" or "key", from the headers and keys before it: the parser names
// neither when it stops. A line inside a value that spans lines goes with the value's key.
std::string KeyAt(std::string_view text, std::uint32_t line) {
    std::string_view table;
    std::string_view key;
    int open = 0;  // brackets of the key's value not yet closed
    for (std::uint32_t number = 1; number <= line && !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view current = text.substr(0, std::min(end, text.size()));
        const std::string_view trimmed = Trimmed(current);
        if (open > 0) {
            open += Depth(current);
        } else if (!trimmed.empty() && trimmed.front() == '[') {
            const std::string_view inside = trimmed.substr(trimmed.find_first_not_of('['));
            table = Trimmed(inside.substr(0, inside.find(']')));
            key = {};
        } else if (const std::string_view named = KeyOfLine(current); !named.empty()) {
            key = named;
            open = Depth(current.substr(current.find('=') + 1));
        } else if (trimmed.empty()) {
            key = {};
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (table.empty()) return std::string(key);
    if (key.empty()) return std::string(table);
    return std::string(table) + "." + std::string(key);
}

class Reader {
  public:
    explicit Reader(std::string path) : m_path(std::move(path)) {}

    [[noreturn]] void refuse(const toml::source_region& where, const std::string& key,
                             const std::string& why) const {
        throw Fault{Where(m_path, where) + ": " + key + ": " + why};
    }
    [[noreturn]] void refuse(const toml::node& node, const std::string& key,
                             const std::string& why) const {
        refuse(node.source(), key, why);
    }

    double number(const toml::node& node, const std::string& key) const {
        const std::optional<double> value = node.value<double>();
        if (!value || !(node.is_floating_point() || node.is_integer()))
            refuse(node, key, "must be a number");
        if (!std::isfinite(*value)) refuse(node, key, "must be a finite number");
        return *value;
    }

    std::string text(const toml::node& node, const std::string& key) const {
        if (!node.is_string()) refuse(node, key, "must be a string");
        return **node.as_string();
    }

    // The keys every channel may have, into Channel; false for a key that is not one of them.
    bool common(const std::string& key, const toml::node& node, ChannelSettings& channel) const {
        fader::Profile& profile = channel.profile;
        if (key == "label") {
            channel.label = text(node, key);
        } else if (key == "ceiling") {
            channel.ceiling = number(node, key);
            if (channel.ceiling > 24) refuse(node, key, "must be a level in dB of 24 at the most");
        } else if (key == "guard") {
            if (!node.is_boolean()) refuse(node, key, "must be true or false");
            channel.guard = **node.as_boolean();
        } else if (key == "hold_off" || key == "slow_phase") {
            const double ms = number(node, key);
            if (ms < 0 || ms > 60'000 || ms != std::floor(ms))
                refuse(node, key, "must be a whole number of milliseconds from 0 to 60000");
            (key == "hold_off" ? profile.holdOffMs : profile.slowPhaseMs) =
                static_cast<std::uint32_t>(ms);
        } else if (key == "slow_up_rate" || key == "fast_up_rate" || key == "down_rate") {
            const double rate = number(node, key);
            if (rate <= 0) refuse(node, key, "must be a number of travels per second above 0");
            (key == "slow_up_rate"   ? profile.slowUpRate
             : key == "fast_up_rate" ? profile.fastUpRate
                                     : profile.downRate) = rate;
        } else {
            return false;
        }
        return true;
    }

    Settings read(const toml::table& file) const {
        Settings settings;
        for (const auto& [name, node] : file) {
            const std::string key(name.str());
            if (key == "defaults") {
                const toml::table* table = node.as_table();
                if (!table) refuse(node, key, "must be a table, [defaults]");
                for (const auto& [inner, value] : *table) {
                    const std::string innerKey(inner.str());
                    if (!common(innerKey, value, settings.defaults))
                        refuse(inner.source(), "defaults." + innerKey,
                               innerKey == "sink" || innerKey == "stream" || innerKey == "device" ||
                                       innerKey == "strip"
                                   ? "names a device, which only a channel may"
                                   : "is not a key of [defaults]");
                }
            } else if (key != "channel" && key != "device") {
                refuse(name.source(), key, "is not a key of the mixer's settings");
            }
        }
        for (const toml::table* entry : tables(file, "device", "[[device]]", MostDevices)) {
            DeviceSettings read = device(*entry);
            for (const DeviceSettings& earlier : settings.devices)
                if (earlier.name == read.name)
                    refuse(*entry->get("name"), "device.name", "names another device too");
            settings.devices.push_back(std::move(read));
        }
        for (const toml::table* entry : tables(file, "channel", "[[channel]]", MostChannels))
            settings.channels.push_back(channel(*entry, settings));
        return settings;
    }

    // The tables of an array of tables, refusing anything else under its key.
    std::vector<const toml::table*> tables(const toml::table& file, const std::string& key,
                                           const std::string& form, std::size_t most) const {
        std::vector<const toml::table*> found;
        if (const toml::node_view entries = file[key]) {
            const toml::array* list = entries.as_array();
            if (!list || !list->is_array_of_tables())
                refuse(*entries.node(), key, "must be tables, " + form);
            for (const toml::node& entry : *list) {
                if (found.size() == most)
                    refuse(entry, key,
                           "is one " + form + " too many: " + std::to_string(most) +
                               " is the most a mixer takes");
                found.push_back(entry.as_table());
            }
        }
        return found;
    }

    DeviceSettings device(const toml::table& table) const {
        DeviceSettings device;
        bool addressed = false;
        const toml::node* path = nullptr;
        const toml::node* law = nullptr;
        const toml::node* subscribe = nullptr;
        for (const auto& [name, node] : table) {
            const std::string key(name.str());
            if (key == "name") {
                device.name = text(node, key);
                if (device.name.empty()) refuse(node, key, "must not be empty");
            } else if (key == "osc") {
                address(node, device);
                addressed = true;
            } else if (key == "scheme") {
                const std::string scheme = text(node, key);
                if (scheme != "strip" && scheme != "template")
                    refuse(node, key, "must be \"strip\" or \"template\"");
                device.scheme = scheme == "strip" ? DeviceSettings::Scheme::Strip
                                                  : DeviceSettings::Scheme::Template;
            } else if (key == "path") {
                path = &node;
            } else if (key == "law") {
                law = &node;
            } else if (key == "subscribe") {
                subscribe = &node;
            } else if (key == "renew") {
                device.renewSeconds = number(node, key);
                if (device.renewSeconds < 0.5 || device.renewSeconds > 60)
                    refuse(node, key, "must be a number of seconds from 0.5 to 60");
            } else {
                refuse(name.source(), "device." + key, "is not a key of a [[device]]");
            }
        }
        if (device.name.empty()) refuse(table, "device", "has no name = \"...\"");
        if (!addressed) refuse(table, "device", "has no osc = \"host:port\"");
        const bool strip = device.scheme == DeviceSettings::Scheme::Strip;
        for (const auto& [node, key] :
             {std::pair{path, "path"}, std::pair{law, "law"}, std::pair{subscribe, "subscribe"}}) {
            if (node && strip)
                refuse(*node, key, "belongs to a device of scheme = \"template\" only");
        }
        if (strip) return device;
        if (!path) refuse(table, "device", "of scheme \"template\" has no path = \"...\"");
        if (!law) refuse(table, "device", "of scheme \"template\" has no law = [...]");
        channelPath(*path, device);
        device.law = lawOf(*law);
        if (subscribe) {
            device.subscribe = text(*subscribe, "subscribe");
            if (!IsOscPath(device.subscribe))
                refuse(*subscribe, "subscribe", "must be an OSC path, such as \"/xremote\"");
        }
        return device;
    }

    // "host:port", or "[v6 address]:port".
    void address(const toml::node& node, DeviceSettings& device) const {
        const std::string value = text(node, "osc");
        const std::size_t colon = value.rfind(':');
        const bool bracketed = !value.empty() && value.front() == '[';
        if (colon == std::string::npos || (bracketed && (colon < 2 || value[colon - 1] != ']')))
            refuse(node, "osc", "must be host:port, such as \"192.0.2.10:3819\"");
        device.host = bracketed ? value.substr(1, colon - 2) : value.substr(0, colon);
        device.port = value.substr(colon + 1);
        unsigned port = 0;
        const char* end = device.port.data() + device.port.size();
        const auto [stop, fault] = std::from_chars(device.port.data(), end, port);
        if (device.host.empty() || (device.host.find(':') != std::string::npos && !bracketed) ||
            fault != std::errc{} || stop != end || port < 1 || port > 65535)
            refuse(node, "osc", "must be host:port, with a port from 1 to 65535");
    }

    // A path with the channel's number in it once, as %d or %02d; %% is a percent sign.
    void channelPath(const toml::node& node, DeviceSettings& device) const {
        const std::string value = text(node, "path");
        std::string before;
        std::string after;
        bool numbered = false;
        for (std::size_t at = 0; at < value.size(); ++at) {
            std::string& into = numbered ? after : before;
            if (value[at] != '%') {
                into += value[at];
                continue;
            }
            if (at + 1 < value.size() && value[at + 1] == '%') {
                into += '%';
                ++at;
                continue;
            }
            std::size_t end = at + 1;
            int digits = 0;
            if (end + 1 < value.size() && value[end] == '0' && value[end + 1] >= '1' &&
                value[end + 1] <= '9') {
                digits = value[end + 1] - '0';
                end += 2;
            }
            if (numbered || end >= value.size() || value[end] != 'd')
                refuse(node, "path",
                       "must hold the channel's number once, as %d or %02d, and no other %");
            device.digits = digits;
            numbered = true;
            at = end;
        }
        if (!numbered) refuse(node, "path", "must hold the channel's number, as %d or %02d");
        if (!IsOscPath(before + "1" + after))
            refuse(node, "path", "must be an OSC path, such as \"/ch/%02d/mix/fader\"");
        device.pathBefore = before;
        device.pathAfter = after;
    }

    fader::Law lawOf(const toml::node& node) const {
        const toml::array* points = node.as_array();
        if (!points) refuse(node, "law", "must be a list of [position, dB] points");
        std::vector<fader::LawPoint> law;
        for (const toml::node& point : *points) {
            const toml::array* pair = point.as_array();
            if (!pair || pair->size() != 2)
                refuse(point, "law", "must be a list of [position, dB] points");
            const double position = number(*pair->get(0), "law");
            const std::optional<double> level = pair->get(1)->value<double>();
            if (!level || std::isnan(*level)) refuse(*pair->get(1), "law", "must be a level in dB");
            law.push_back({position, *level});
        }
        try {
            return fader::Law(std::move(law));
        } catch (const std::invalid_argument& why) {
            // Without the class's name: the file's reader knows no classes.
            const std::string_view words = why.what();
            refuse(node, "law", std::string(words.substr(words.find(": ") + 2)));
        }
    }

    static bool IsOscPath(const std::string& path) {
        if (path.size() < 2 || path.front() != '/') return false;
        // Printable, and none of the characters OSC keeps for patterns and separators.
        return std::all_of(path.begin(), path.end(), [](char c) {
            return c > ' ' && c < 127 && std::string_view(" #*,?[]{}").find(c) == std::string::npos;
        });
    }

    ChannelSettings channel(const toml::table& table, const Settings& settings) const {
        ChannelSettings channel = settings.defaults;
        bool named = false;
        const toml::node* strip = nullptr;
        for (const auto& [name, node] : table) {
            const std::string key(name.str());
            if (key == "sink" || key == "stream" || key == "device") {
                if (named)
                    refuse(name.source(), key,
                           "a channel names one device, a sink, a stream or a network device");
                channel.kind = key == "sink"     ? ChannelSettings::Kind::Sink
                               : key == "stream" ? ChannelSettings::Kind::Stream
                                                 : ChannelSettings::Kind::Network;
                channel.target = text(node, key);
                if (channel.target.empty()) refuse(node, key, "must not be empty");
                if (key == "device" &&
                    std::none_of(settings.devices.begin(), settings.devices.end(),
                                 [&](const DeviceSettings& device) {
                                     return device.name == channel.target;
                                 }))
                    refuse(node, key, "names no [[device]] of that name");
                named = true;
            } else if (key == "strip") {
                strip = &node;
                const std::optional<std::int64_t> number = node.value<std::int64_t>();
                if (!node.is_integer() || !number || *number < 1 || *number > 9999)
                    refuse(node, key, "must be a whole number from 1 to 9999");
                channel.strip = static_cast<int>(*number);
            } else if (!common(key, node, channel)) {
                refuse(name.source(), "channel." + key, "is not a key of a [[channel]]");
            }
        }
        if (!named)
            refuse(table, "channel",
                   "names no device: give sink = \"...\", stream = \"...\" or device = \"...\"");
        const bool network = channel.kind == ChannelSettings::Kind::Network;
        if (network && !strip)
            refuse(table, "channel", "names a network device but no strip = N on it");
        if (!network && strip) refuse(*strip, "strip", "belongs to a channel of a network device");
        return channel;
    }

  private:
    std::string m_path;
};

}  // namespace

std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required) {
    const auto said = [](const std::string& line) { return Printable(line, Shown::OnATerminal); };
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        if (required) return said(path + ": no such file");
        return Settings{};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return said(path + ": cannot be read");
    // One byte past the bound tells a file that is too large without reading all of it.
    std::string text(largestFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return said(path + ": cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > largestFile)
        return said(path + ": is larger than 1 MiB, far more than any mixer's settings");
    try {
        const toml::table file = toml::parse(text, path);
        return Reader(path).read(file);
    } catch (const toml::parse_error& error) {
        const std::string key = KeyAt(text, error.source().begin.line);
        return said(Where(path, error.source()) + ": " + (key.empty() ? "" : key + ": ") +
                    std::string(error.description()));
    } catch (const Fault& fault) {
        return said(fault.message);
    }
}

}  // namespace mixer
