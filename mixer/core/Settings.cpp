#include "mixer/Settings.h"

#include <toml++/toml.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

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
                               innerKey == "sink" || innerKey == "stream"
                                   ? "names a device, which only a channel may"
                                   : "is not a key of [defaults]");
                }
            } else if (key != "channel") {
                refuse(name.source(), key, "is not a key of the mixer's settings");
            }
        }
        if (const toml::node_view channels = file["channel"]) {
            const toml::array* list = channels.as_array();
            if (!list || !list->is_array_of_tables())
                refuse(*channels.node(), "channel", "must be tables, [[channel]]");
            for (const toml::node& entry : *list)
                settings.channels.push_back(channel(*entry.as_table(), settings.defaults));
        }
        return settings;
    }

    ChannelSettings channel(const toml::table& table, const ChannelSettings& defaults) const {
        ChannelSettings channel = defaults;
        bool named = false;
        for (const auto& [name, node] : table) {
            const std::string key(name.str());
            if (key == "sink" || key == "stream") {
                if (named)
                    refuse(name.source(), key, "a channel names one device, a sink or a stream");
                channel.kind =
                    key == "sink" ? ChannelSettings::Kind::Sink : ChannelSettings::Kind::Stream;
                channel.target = text(node, key);
                if (channel.target.empty()) refuse(node, key, "must not be empty");
                named = true;
            } else if (!common(key, node, channel)) {
                refuse(name.source(), "channel." + key, "is not a key of a [[channel]]");
            }
        }
        if (!named)
            refuse(table, "channel", "names no device: give sink = \"...\" or stream = \"...\"");
        return channel;
    }

  private:
    std::string m_path;
};

}  // namespace

std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        if (required) return path + ": no such file";
        return Settings{};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    try {
        const toml::table file = toml::parse(in, path);
        return Reader(path).read(file);
    } catch (const toml::parse_error& error) {
        return Where(path, error.source()) + ": " + std::string(error.description());
    } catch (const Fault& fault) {
        return fault.message;
    }
}

}  // namespace mixer
