#pragma once

#include <fader/Profile.h>

#include <string>
#include <variant>
#include <vector>

namespace mixer {

// What one channel is: which device's level it shows, by what label, with what ceiling and
// guard and what profile. `[defaults]` gives every key but the device's for every channel.
struct ChannelSettings {
    enum class Kind { Sink, Stream };

    std::string label;  // empty: the device's description or the application's name
    Kind kind = Kind::Sink;
    std::string target;  // a sink's server name, or a stream's application name
    double ceiling = 0;  // dB
    bool guard = false;
    fader::Profile profile;
};

struct Settings {
    ChannelSettings defaults;
    std::vector<ChannelSettings> channels;  // none: every device and stream, with the defaults
};

// The settings from a TOML file, or what is wrong with it in one line naming the file, the
// line, the column and the key: a syntax error, an unknown key, a value of the wrong type or
// out of range. A file that does not exist is an empty one when Required is false.
std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required);

}  // namespace mixer
