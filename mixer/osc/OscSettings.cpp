/*
 * Reads the [[device]] tables into DeviceSettings and finds them again for the backends.
 * DevicesReader refuses the first thing wrong, naming its place and key; keys that depend on the
 * scheme are only noted at first and read once the whole table has been seen. OscDeviceTable()
 * wraps the reader for the general settings code, and the result travels in a std::any that
 * OscDevices() opens again, so both must agree on the type inside. ChannelPath::of() puts a
 * channel's number into the path that channelPath() has split around it.
 */
#include "OscSettings.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "mixer/SettingsReader.h"

namespace mixer {

namespace {

// Both the table's name in the file and the key under which OscDevices() finds the result.
constexpr const char* tableKey = "device";

// The grammar of a [[device]].
class DevicesReader {
  public:
    // Only a reference is kept, so the SettingsReader must outlive this object.
    explicit DevicesReader(const SettingsReader& reader) : m_reader(reader) {}

    std::vector<DeviceSettings> read(const toml::table& file) const {
        std::vector<DeviceSettings> devices;
        for (const toml::table* entry :
             m_reader.tables(file, tableKey, "[[device]]", MostDevices)) {
            // device() refuses a table without a name, so the refusal below can dereference the
            // entry's "name" unchecked. Names must differ because channels refer to a device by
            // name, and OscDevice builds its strips' keys from it.
            DeviceSettings read = device(*entry);
            for (const DeviceSettings& earlier : devices)
                if (earlier.name == read.name)
                    refuse(*entry->get("name"), "device.name", "names another device too");
            devices.push_back(std::move(read));
        }
        return devices;
    }

  private:
    template <class Where>
    [[noreturn]] void refuse(const Where& where, const std::string& key,
                             const std::string& why) const {
        // Callers count on this not returning: the code after a refusal takes the value as good,
        // and device() dereferences path and law on that ground. The place may be a node or, for
        // an unknown key, a source region.
        m_reader.refuse(where, key, why);
    }
    double number(const toml::node& node, const std::string& key) const {
        return m_reader.number(node, key);
    }
    std::string text(const toml::node& node, const std::string& key) const {
        return m_reader.text(node, key);
    }

    DeviceSettings device(const toml::table& table) const {
        DeviceSettings device;
        bool addressed = false;
        // These keys depend on the scheme, which may not have been read when they come up. Their
        // nodes are noted here and judged after the loop; null means the key is absent.
        const toml::node* path = nullptr;
        const toml::node* law = nullptr;
        const toml::node* subscribe = nullptr;
        const toml::node* mute = nullptr;
        const toml::node* muteValue = nullptr;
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
            } else if (key == "mute") {
                mute = &node;
            } else if (key == "mute_value") {
                muteValue = &node;
            } else if (key == "renew") {
                device.renewSeconds = number(node, key);
                if (device.renewSeconds < 0.5 || device.renewSeconds > 60)
                    refuse(node, key, "must be a number of seconds from 0.5 to 60");
            } else {
                refuse(name.source(), "device." + key, "is not a key of a [[device]]");
            }
        }
        // An empty name in the file was refused in the loop, so an empty one here means the key is
        // missing.
        if (device.name.empty()) refuse(table, "device", "has no name = \"...\"");
        if (!addressed) refuse(table, "device", "has no osc = \"host:port\"");
        const bool strip = device.scheme == DeviceSettings::Scheme::Strip;
        // MakeScheme() gives the strip scheme no settings, so none of these keys could have an
        // effect there.
        for (const auto& [node, key] :
             {std::pair{path, "path"}, std::pair{law, "law"}, std::pair{subscribe, "subscribe"},
              std::pair{mute, "mute"}, std::pair{muteValue, "mute_value"}}) {
            if (node && strip)
                refuse(*node, key, "belongs to a device of scheme = \"template\" only");
        }
        if (strip) return device;
        if (!path) refuse(table, "device", "of scheme \"template\" has no path = \"...\"");
        if (!law) refuse(table, "device", "of scheme \"template\" has no law = [...]");
        device.fader = channelPath(*path, "path", "/ch/%02d/mix/fader");
        device.law = lawOf(*law);
        if (mute) device.mute = channelPath(*mute, "mute", "/ch/%02d/mix/on");
        if (muteValue) {
            if (!mute) refuse(*muteValue, "mute_value", "belongs to a device with a mute path");
            // Only exactly 0 and 1 pass, so the cast to int below loses nothing.
            const double value = number(*muteValue, "mute_value");
            if (value != 0 && value != 1)
                refuse(*muteValue, "mute_value", "must be 0 or 1: the value that means muted");
            device.muteValue = static_cast<int>(value);
        }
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
        // The last colon, because a bracketed IPv6 address has colons of its own. In "[::1]:3819"
        // it is at index 5, after the bracket, and leaves "::1" and "3819"; in "[::1]", without a
        // port, the last colon has no ']' before it and the value is refused.
        const std::size_t colon = value.rfind(':');
        const bool bracketed = !value.empty() && value.front() == '[';
        if (colon == std::string::npos || (bracketed && (colon < 2 || value[colon - 1] != ']')))
            refuse(node, "osc", "must be host:port, such as \"192.0.2.10:3819\"");
        device.host = bracketed ? value.substr(1, colon - 2) : value.substr(0, colon);
        device.port = value.substr(colon + 1);
        unsigned port = 0;
        const char* end = device.port.data() + device.port.size();
        // The conversion takes no sign or leading space, and stop must reach the end, so "3819x"
        // is refused, as are an empty port and a number too large for unsigned.
        const auto [stop, fault] = std::from_chars(device.port.data(), end, port);
        // A second colon in a host without brackets is refused as well: in "::1:3819" one could
        // not tell where the address ends.
        if (device.host.empty() || (device.host.find(':') != std::string::npos && !bracketed) ||
            fault != std::errc{} || stop != end || port < 1 || port > 65535)
            refuse(node, "osc", "must be host:port, with a port from 1 to 65535");
    }

    // A path with the channel's number in it once, as %d or %02d; %% is a percent sign.
    ChannelPath channelPath(const toml::node& node, const std::string& key,
                            const std::string& example) const {
        const std::string value = text(node, key);
        ChannelPath path;
        std::string& before = path.before;
        std::string& after = path.after;
        bool numbered = false;
        // Text goes to before until the number is met and to after from then on.
        // "/ch/%02d/mix/fader" gives "/ch/", 2 digits and "/mix/fader", which of(7) joins to
        // "/ch/07/mix/fader".
        for (std::size_t at = 0; at < value.size(); ++at) {
            std::string& into = numbered ? after : before;
            if (value[at] != '%') {
                into += value[at];
                continue;
            }
            // Tested ahead of the number, so that "%%d" stands for a literal "%d".
            if (at + 1 < value.size() && value[at + 1] == '%') {
                into += '%';
                ++at;
                continue;
            }
            std::size_t end = at + 1;
            int digits = 0;
            // A width is a 0 and one digit from 1 to 9. Without one, end stays right after the
            // percent sign, where the test below wants the d: "%d" passes, "%5d" and "%00d" do
            // not. "%010d" fails too, as a second digit stands where the d should be.
            if (end + 1 < value.size() && value[end] == '0' && value[end + 1] >= '1' &&
                value[end + 1] <= '9') {
                digits = value[end + 1] - '0';
                end += 2;
            }
            if (numbered || end >= value.size() || value[end] != 'd')
                refuse(node, key,
                       "must hold the channel's number once, as %d or %02d, and no other %");
            path.digits = digits;
            numbered = true;
            // Left on the d itself; the loop's own step moves past it.
            at = end;
        }
        if (!numbered) refuse(node, key, "must hold the channel's number, as %d or %02d");
        // The check needs a whole path, so channel 1 stands in for them all: another number
        // changes only the digits.
        if (!IsOscPath(path.of(1)))
            refuse(node, key, "must be an OSC path, such as \"" + example + "\"");
        return path;
    }

    // Each point's shape is checked here, the points as a whole by the constructor of fader::Law;
    // its exception is turned into a refusal at the law's place in the file.
    fader::Law lawOf(const toml::node& node) const {
        const toml::array* points = node.as_array();
        if (!points) refuse(node, "law", "must be a list of [position, dB] points");
        std::vector<fader::LawPoint> law;
        for (const toml::node& point : *points) {
            const toml::array* pair = point.as_array();
            if (!pair || pair->size() != 2)
                refuse(point, "law", "must be a list of [position, dB] points");
            const double position = number(*pair->get(0), "law");
            // A whole number such as -10 is taken too. Of the numbers only NaN is refused here, so
            // an infinite level such as -inf goes on to the law.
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
        // A lone "/" is refused: at least one character must follow it.
        if (path.size() < 2 || path.front() != '/') return false;
        // Printable, and none of the characters OSC keeps for patterns and separators.
        return std::all_of(path.begin(), path.end(), [](char c) {
            return c > ' ' && c < 127 && std::string_view(" #*,?[]{}").find(c) == std::string::npos;
        });
    }

    const SettingsReader& m_reader;
};

}  // namespace

std::string ChannelPath::of(int channel) const {
    std::string number = std::to_string(channel);
    // Only ever pads, never cuts: with 2 digits, 7 becomes "07" and 112 stays "112". With digits
    // 0, from a plain %d, nothing is added. The test also keeps the subtraction from wrapping.
    if (static_cast<int>(number.size()) < digits)
        number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    return before + number + after;
}

SettingsTable OscDeviceTable() {
    return {tableKey,
            [](const toml::table& file, const SettingsReader& reader) -> std::any {
                return DevicesReader(reader).read(file);
            },
            [](const std::any& read, const std::string& device) {
                // The cast throws if the std::any holds another type, so this must stay exactly
                // what DevicesReader::read() returns; the same goes for OscDevices().
                const auto& devices = std::any_cast<const std::vector<DeviceSettings>&>(read);
                return std::any_of(devices.begin(), devices.end(),
                                   [&](const DeviceSettings& each) { return each.name == device; });
            }};
}

const std::vector<DeviceSettings>& OscDevices(const Settings& settings) {
    // Static, so that the reference returned for settings without such a table stays valid after
    // the call.
    static const std::vector<DeviceSettings> none;
    const auto read = settings.tables.find(tableKey);
    if (read == settings.tables.end()) return none;
    return std::any_cast<const std::vector<DeviceSettings>&>(read->second);
}

}  // namespace mixer
