#pragma once

#include <fader/Profile.h>

#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace mixer {

// What one channel is: which device's level it shows, by what label, with what ceiling and
// guard and what profile. `[defaults]` gives every key but the device's for every channel.
struct ChannelSettings {
    enum class Kind { Sink, Stream, Network };

    std::string label;  // empty: the device's description or the application's name
    Kind kind = Kind::Sink;
    // Where the settings name its device, "FILE:LINE: channel.sink", for what is said of it.
    std::string origin;
    // A sink's server name, a stream's application name, or a network device's name.
    std::string target;
    int strip = 0;       // on a network device: the strip's or the channel's number
    double ceiling = 0;  // dB
    bool guard = false;
    fader::Profile profile;
};

// One output that tarvello-safe-output protects: the real sink, the safe sink made in front of
// it, and how fast any change to what is heard may rise. Read by both programs from one file.
struct SafeOutputSettings {
    std::string sink;         // the real output's server name
    std::string name;         // the safe sink's: the real sink's with ".safe" unless given
    std::string description;  // empty: the real sink's description and " (safe)"
    double ceiling = 0;       // dB
    double rise = 10;         // dB a second upward, at the most
    bool makeDefault = true;  // the safe sink becomes the default output
    bool takeStreams = true;  // the streams playing to the real sink move into it
};

// More strips than any panel shows, more devices than any hall has: the most a settings file
// may name, and the most strips shown when every device has one.
constexpr std::size_t MostChannels = 256;
constexpr std::size_t MostDevices = 64;

struct SettingsTable;

struct Settings {
    ChannelSettings defaults;
    std::vector<ChannelSettings> channels;  // none: every device and stream, with the defaults
    std::vector<SafeOutputSettings> safeOutputs;
    // What each backend's own table held, by the table's key, as the backend's reader read it.
    std::map<std::string, std::any> tables;
};

// Where the settings are unless a program is told: $XDG_CONFIG_HOME/tarvello/mixer.toml, or
// under ~/.config where that is not set.
std::string DefaultSettingsPath();

// The settings from a TOML file, or what is wrong with it in one line naming the file, the
// line, the column and the key: a syntax error, an unknown key, a value of the wrong type or
// out of range. [defaults], [[channel]] and [[safe_output]] are read here; each table of Tables by
// its backend's reader. A file that does not exist is an empty one when Required is false.
std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required,
                                                 const std::vector<SettingsTable>& tables);

}  // namespace mixer
