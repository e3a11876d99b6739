/*
 * Turns a TOML settings file into Settings, or into one printable message that names the place and
 * key of the first fault. ReadSettings() bounds the file's size, parses it and hands the table to
 * ChannelsReader; any value refused on the way is thrown as a SettingsFault and caught there
 * again. The defaults and the backends' tables are read before the channels, since a channel
 * starts as a copy of the defaults and may name a device from those tables. The SettingsReader
 * functions near the end do the type checks the readers share.
 */
#include "mixer/Settings.h"

#include "mixer/Printable.h"
#include "mixer/SettingsReader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace mixer {

namespace {

std::string Where(const std::string& path, const toml::source_region& region) {
    std::ostringstream out;
    // Gives for example "mixer.toml:12:5", line and column counted from 1.
    out << path << ':' << region.begin.line << ':' << region.begin.column;
    return out.str();
}

// A settings file is a few kilobytes; anything this large is not one.
constexpr std::size_t largestFile = 1 << 20;

std::string_view Trimmed(std::string_view text) {
    // The carriage return is among them so that files with Windows line ends read the same.
    const std::size_t begin = text.find_first_not_of(" \t\r");
    // A blank line has no first character to keep, and substr() would throw on npos.
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The key of a line that sets one, "name = ...", or nothing.
std::string_view KeyOfLine(std::string_view line) {
    // From "ceiling = -6" this gives "ceiling"; headers, comments and lines without an equals sign
    // give nothing.
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == '[') return {};
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return {};
    return Trimmed(trimmed.substr(0, equals));
}

// How much deeper in brackets a line of a value leaves the text, outside quoted strings.
int Depth(std::string_view line) {
    // "[1, [2," gives 2, and "]]  # ]" gives -2, since the bracket in the comment does not count.
    int depth = 0;
    char quote = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quote) {
            // A backslash escapes the next character only in double quotes; TOML takes it
            // literally in single ones, where it must not hide the closing quote.
            if (c == '\\' && quote == '"')
                ++at;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            // Until the same quote comes again, brackets, number signs and the other kind of quote
            // are plain text.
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
    // For "[defaults]", then "guard = [", then "1" with the fault on that third line, the open
    // bracket keeps the key and the answer is "defaults.guard".
    std::string_view table;
    std::string_view key;
    int open = 0;  // brackets of the key's value not yet closed
    for (std::uint32_t number = 1; number <= line && !text.empty(); ++number) {
        // Without a further line end this is npos, and the minimum below takes the rest of the
        // text as the last line.
        const std::size_t end = text.find('\n');
        const std::string_view current = text.substr(0, std::min(end, text.size()));
        const std::string_view trimmed = Trimmed(current);
        if (open > 0) {
            // Tested before the header, because a line that starts with a bracket inside an open
            // value is an element of it and no table.
            open += Depth(current);
        } else if (!trimmed.empty() && trimmed.front() == '[') {
            // A file cut inside its header, "[" or "[[", has no name after the brackets.
            const std::size_t name = std::min(trimmed.find_first_not_of('['), trimmed.size());
            const std::string_view inside = trimmed.substr(name);
            // Cut at the first closing bracket, so "[[channel]]" gives "channel".
            table = Trimmed(inside.substr(0, inside.find(']')));
            // A key belongs to the table above it, so a fault in the new header must not be laid
            // to the old key.
            key = {};
        } else if (const std::string_view named = KeyOfLine(current); !named.empty()) {
            key = named;
            // Counts only what follows the equals sign; 0 means that the value ends on its own
            // line.
            open = Depth(current.substr(current.find('=') + 1));
        } else if (trimmed.empty()) {
            // A blank line outside a value parts the key from what follows, so a fault after it
            // names the table alone. A comment line leaves the key as it is.
            key = {};
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (table.empty()) return std::string(key);
    if (key.empty()) return std::string(table);
    return std::string(table) + "." + std::string(key);
}

// The ranges the settings' numbers are refused outside of, as the README's table gives them.
constexpr double LowestCeiling = -100;
constexpr double HighestCeiling = 24;
// The motion runs a tick ahead of its rate: with this, a whole travel up still takes over a
// second, 1.1 s less the tick.
constexpr double MostUpRate = 0.9;
// A whole travel down in 10 ms. Only the way up, which gets louder, is held to a slow rate.
constexpr double MostDownRate = 100;

std::string InWords(double number) {
    std::ostringstream out;
    // A stream prints 24 as "24" and 0.9 as "0.9", where std::to_string would add zeros to both.
    out << number;
    return out.str();
}

// A name the sound server knows a sink by, as its tools print it.
bool IsNodeName(const std::string& name) {
    // The ranges are spelled out so that the locale has no say; any byte of a letter outside ASCII
    // is refused, and so is an empty name.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// The mixer's own part of the file: [defaults] and [[channel]], with the backends' tables
// read by their own readers.
class ChannelsReader final : public SettingsReader {
  public:
    ChannelsReader(const std::string& path, const std::vector<SettingsTable>& tables)
        : SettingsReader(path), m_path(path), m_tables(tables) {}

    // The keys every channel may have, into Channel; false for a key that is not one of them.
    bool common(const std::string& key, const toml::node& node, ChannelSettings& channel) const {
        // Writes only the field whose key is given, so whatever the channel held before, such as
        // the copied defaults, stands for the others.
        fader::Profile& profile = channel.profile;
        if (key == "label") {
            channel.label = text(node, key);
        } else if (key == "ceiling") {
            channel.ceiling = ceiling(node, key);
        } else if (key == "guard") {
            if (!node.is_boolean()) refuse(node, key, "must be true or false");
            // as_boolean() gives a pointer, null for another type, so the check above must come
            // first; the second star takes the value out of the node.
            channel.guard = **node.as_boolean();
        } else if (key == "hold_off" || key == "slow_phase") {
            const double ms = number(node, key);
            // 250 and 250.0 pass, 250.5 does not. The range is tested before the cast below, which
            // therefore always fits.
            if (ms < 0 || ms > 60'000 || ms != std::floor(ms))
                refuse(node, key, "must be a whole number of milliseconds from 0 to 60000");
            (key == "hold_off" ? profile.holdOffMs : profile.slowPhaseMs) =
                static_cast<std::uint32_t>(ms);
        } else if (key == "slow_up_rate" || key == "fast_up_rate" || key == "down_rate") {
            // Upward, a whole travel takes a second at the least: a slipped decimal point
            // (285 for 0.285) would otherwise be a jump to the top.
            const bool up = key != "down_rate";
            const double most = up ? MostUpRate : MostDownRate;
            const double rate = number(node, key);
            // An up rate of 0.285 passes, while 285 is refused with "up to 0.9" in the message.
            if (rate <= 0 || rate > most)
                refuse(node, key,
                       "must be a number of travels per second above 0 and up to " + InWords(most));
            (key == "slow_up_rate"   ? profile.slowUpRate
             : key == "fast_up_rate" ? profile.fastUpRate
                                     : profile.downRate) = rate;
        } else {
            // The caller words the refusal, since it knows which table the key stands in and what
            // else is allowed there.
            return false;
        }
        return true;
    }

    Settings read(const toml::table& file) const {
        Settings settings;
        // Only [defaults] is read in this pass, and the other names are just checked. The channels
        // wait until it is over, so [defaults] applies to them wherever it stands in the file.
        for (const auto& [name, node] : file) {
            const std::string key(name.str());
            if (key == "defaults") {
                const toml::table* table = node.as_table();
                if (!table) refuse(node, key, "must be a table, [defaults]");
                for (const auto& [inner, value] : *table) {
                    const std::string innerKey(inner.str());
                    // The keys that name a device get an answer of their own, because they are
                    // right in a [[channel]] and only misplaced here.
                    if (!common(innerKey, value, settings.defaults))
                        refuse(inner.source(), "defaults." + innerKey,
                               innerKey == "sink" || innerKey == "stream" || innerKey == "device" ||
                                       innerKey == "strip"
                                   ? "names a device, which only a channel may"
                                   : "is not a key of [defaults]");
                }
            } else if (key != "channel" && key != "safe_output" &&
                       std::none_of(m_tables.begin(), m_tables.end(),
                                    [&](const SettingsTable& table) { return table.key == key; })) {
                // An unknown name is refused and not passed over, so a misspelled table does not
                // quietly leave its settings out.
                refuse(name.source(), key, "is not a key of the mixer's settings");
            }
        }
        // Goes before the channels, because namesDevice() looks for a channel's device in
        // settings.tables.
        for (const SettingsTable& table : m_tables)
            if (file.contains(table.key)) settings.tables[table.key] = table.read(file, *this);
        for (const toml::table* entry : tables(file, "channel", "[[channel]]", MostChannels))
            settings.channels.push_back(channel(*entry, settings));
        // Each output is checked against those read before it, which covers every pair once.
        for (const toml::table* entry : tables(file, "safe_output", "[[safe_output]]", MostDevices))
            settings.safeOutputs.push_back(safeOutput(*entry, settings.safeOutputs));
        return settings;
    }

    SafeOutputSettings safeOutput(const toml::table& table,
                                  const std::vector<SafeOutputSettings>& before) const {
        SafeOutputSettings output;
        // Kept so that a refusal after the loop can point at the name's own place in the file.
        const toml::node* name = nullptr;
        for (const auto& [key, node] : table) {
            const std::string which(key.str());
            if (which == "sink" || which == "name") {
                const std::string value = text(node, which);
                if (!IsNodeName(value))
                    refuse(node, which,
                           "must be a sink's server name: letters, digits, '.', '_' and '-'");
                (which == "sink" ? output.sink : output.name) = value;
                if (which == "name") name = &node;
            } else if (which == "description") {
                output.description = text(node, which);
            } else if (which == "ceiling") {
                output.ceiling = ceiling(node, which);
            } else if (which == "rise") {
                output.rise = number(node, which);
                if (output.rise <= 0 || output.rise > 1000)
                    refuse(node, which, "must be a number of dB a second above 0 and up to 1000");
            } else if (which == "default" || which == "take_streams") {
                if (!node.is_boolean()) refuse(node, which, "must be true or false");
                (which == "default" ? output.makeDefault : output.takeStreams) =
                    **node.as_boolean();
            } else {
                refuse(key.source(), "safe_output." + which, "is not a key of a [[safe_output]]");
            }
        }
        // Asked after the loop, since the keys may come in any order.
        if (output.sink.empty())
            refuse(table, "safe_output", "names no sink: give sink = \"...\", the real output");
        // A sink "speakers" without a name given gets the safe sink "speakers.safe".
        if (output.name.empty()) output.name = output.sink + ".safe";
        // The two can be equal only when a name was given, as the made-up one is always longer
        // than the sink's. So the pointer to the name's node is not null here.
        if (output.name == output.sink)
            refuse(*name, "name", "is the real sink's own: the safe sink needs a name of its own");
        for (const SafeOutputSettings& other : before) {
            if (other.sink == output.sink)
                refuse(table, "safe_output", "protects " + output.sink + " a second time");
            // Compares across as well: after an output for "a" with the safe sink "a.safe", one
            // that protects "a.safe" is refused, as is one whose safe sink would be called "a".
            if (other.name == output.name || other.name == output.sink || other.sink == output.name)
                refuse(table, "safe_output", "names " + output.name + ", which another takes");
        }
        return output;
    }

    // Whether a backend's table names that network device.
    bool namesDevice(const Settings& settings, const std::string& device) const {
        return std::any_of(m_tables.begin(), m_tables.end(), [&](const SettingsTable& table) {
            const auto read = settings.tables.find(table.key);
            // A table whose reader has no hasDevice names no devices, and one absent from the file
            // has no entry in settings.tables.
            return table.hasDevice && read != settings.tables.end() &&
                   table.hasDevice(read->second, device);
        });
    }

    ChannelSettings channel(const toml::table& table, const Settings& settings) const {
        ChannelSettings channel = settings.defaults;
        bool named = false;
        // Points to the strip's value if there is one. Whether it is allowed depends on the kind,
        // which a later key may still set, so both are weighed after the loop.
        const toml::node* strip = nullptr;
        for (const auto& [name, node] : table) {
            const std::string key(name.str());
            if (key == "sink" || key == "stream" || key == "device") {
                // Refuses a second naming key even of another kind; otherwise the last one read
                // would win silently.
                if (named)
                    refuse(name.source(), key,
                           "a channel names one device, a sink, a stream or a network device");
                channel.kind = key == "sink"     ? ChannelSettings::Kind::Sink
                               : key == "stream" ? ChannelSettings::Kind::Stream
                                                 : ChannelSettings::Kind::Network;
                channel.target = text(node, key);
                if (channel.target.empty()) refuse(node, key, "must not be empty");
                // Reads like "mixer.toml:12: channel.sink", and the console puts it before its log
                // lines about this channel.
                channel.origin =
                    m_path + ":" + std::to_string(name.source().begin.line) + ": channel." + key;
                if (key == "device" && !namesDevice(settings, channel.target))
                    refuse(node, key, "names no [[device]] of that name");
                named = true;
            } else if (key == "strip") {
                strip = &node;
                const std::optional<std::int64_t> number = node.value<std::int64_t>();
                // is_integer() refuses 3.0 too, although it is a whole number. The bounds keep the
                // cast below in range.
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
        // A network device has many strips, so its channel must say which; a sink or stream has
        // none, and a number there is a mistake.
        if (network && !strip)
            refuse(table, "channel", "names a network device but no strip = N on it");
        if (!network && strip) refuse(*strip, "strip", "belongs to a channel of a network device");
        return channel;
    }

  private:
    double ceiling(const toml::node& node, const std::string& key) const {
        // number() has already refused NaN, which would pass both comparisons below.
        const double level = number(node, key);
        if (level < LowestCeiling || level > HighestCeiling)
            refuse(node, key,
                   "must be a level in dB from " + InWords(LowestCeiling) + " to " +
                       InWords(HighestCeiling));
        return level;
    }

    std::string m_path;
    // Only a reference: the list has to outlive the reader, which ReadSettings() ensures by using
    // the reader within a single statement.
    const std::vector<SettingsTable>& m_tables;
};

}  // namespace

SettingsReader::SettingsReader(std::string path) : m_path(std::move(path)) {}

void SettingsReader::refuse(const toml::source_region& where, const std::string& key,
                            const std::string& why) const {
    // Always throws, and the callers count on it: right after a refusal they dereference pointers
    // that would be null if it returned.
    throw SettingsFault{Where(m_path, where) + ": " + key + ": " + why};
}

void SettingsReader::refuse(const toml::node& node, const std::string& key,
                            const std::string& why) const {
    // Points at the value; callers that object to the key itself pass the key's region instead.
    refuse(node.source(), key, why);
}

double SettingsReader::number(const toml::node& node, const std::string& key) const {
    const std::optional<double> value = node.value<double>();
    // Integers are welcome, so "ceiling = -6" reads as -6.0, but a quoted "-6" is refused.
    if (!value || !(node.is_floating_point() || node.is_integer()))
        refuse(node, key, "must be a number");
    // TOML can write inf and nan as numbers, and a range check made of comparisons would let nan
    // through.
    if (!std::isfinite(*value)) refuse(node, key, "must be a finite number");
    return *value;
}

std::string SettingsReader::text(const toml::node& node, const std::string& key) const {
    // An empty string passes; callers that need more test for it themselves.
    if (!node.is_string()) refuse(node, key, "must be a string");
    return **node.as_string();
}

std::vector<const toml::table*> SettingsReader::tables(const toml::table& file,
                                                       const std::string& key,
                                                       const std::string& form,
                                                       std::size_t most) const {
    // The pointers lead into the parsed file and are good only as long as it is. A missing key
    // gives an empty list.
    std::vector<const toml::table*> found;
    if (const toml::node_view entries = file[key]) {
        const toml::array* list = entries.as_array();
        // A header in single brackets, "[channel]", makes a table and not an array, so it ends
        // here with the right form in the message.
        if (!list || !list->is_array_of_tables())
            refuse(*entries.node(), key, "must be tables, " + form);
        for (const toml::node& entry : *list) {
            // Tested before adding, so with a bound of 2 the third entry is refused, at its own
            // place in the file.
            if (found.size() == most)
                refuse(entry, key,
                       "is one " + form + " too many: " + std::to_string(most) +
                           " is the most a mixer takes");
            found.push_back(entry.as_table());
        }
    }
    return found;
}

std::string DefaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as not set.
    if (config && *config) return std::string(config) + "/tarvello/mixer.toml";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/tarvello/mixer.toml";
}

std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required,
                                                 const std::vector<SettingsTable>& tables) {
    // Messages may quote the path and text from the file, so each one passes through Printable()
    // before it is returned.
    const auto said = [](const std::string& line) { return Printable(line, Shown::OnATerminal); };
    std::error_code missing;
    // The form with an error code returns false where the other would throw, and no exception
    // leaves this way.
    if (!std::filesystem::exists(path, missing)) {
        if (required) return said(path + ": no such file");
        // A missing file that nobody insisted on means the built-in settings.
        return Settings{};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return said(path + ": cannot be read");
    // One byte past the bound tells a file that is too large without reading all of it.
    std::string text(largestFile + 1, '\0');
    // A file shorter than the buffer sets the fail and end bits, which is the usual case here; so
    // only bad() counts as an error, and gcount() gives the true length.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return said(path + ": cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file of 1048576 bytes passes; one byte more fills the buffer and is refused.
    if (text.size() > largestFile)
        return said(path + ": is larger than 1 MiB, far more than any mixer's settings");
    try {
        const toml::table file = toml::parse(text, path);
        return ChannelsReader(path, tables).read(file);
    } catch (const toml::parse_error& error) {
        // The text is searched again for the key, since the parser's error tells only the place.
        // That is why it is declared outside the try block.
        const std::string key = KeyAt(text, error.source().begin.line);
        return said(Where(path, error.source()) + ": " + (key.empty() ? "" : key + ": ") +
                    std::string(error.description()));
    } catch (const SettingsFault& fault) {
        return said(fault.message);
    }
}

}  // namespace mixer
