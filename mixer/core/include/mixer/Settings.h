#pragma once

#include <fader/Law.h>
#include <fader/Profile.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mixer {

// A mixer or amplifier on the network that takes Open Sound Control over UDP, and how it
// names a channel's gain.
struct DeviceSettings {
    enum class Scheme {
        // The workstations' control surfaces: /strip/gain with the strip's number and dB,
        // feedback switched on by /set_surface.
        Strip,
        // A console that has a path for each channel's fader, a position 0 ... 1 on its own
        // law, answered when asked with no argument, pushed to subscribers.
        Template
    };

    std::string name;
    std::string host;
    std::string port;
    Scheme scheme = Scheme::Strip;
    // Template: the path before and after the channel's number, which takes `digits` digits
    // at least, zero-padded.
    std::string pathBefore;
    std::string pathAfter;
    int digits = 0;
    std::optional<fader::Law> law;
    std::string subscribe;  // empty: the device pushes nothing and is only asked
    double renewSeconds = 2;
};

// What one channel is: which device's level it shows, by what label, with what ceiling and
// guard and what profile. `[defaults]` gives every key but the device's for every channel.
struct ChannelSettings {
    enum class Kind { Sink, Stream, Network };

    std::string label;  // empty: the device's description or the application's name
    Kind kind = Kind::Sink;
    // A sink's server name, a stream's application name, or a network device's name.
    std::string target;
    int strip = 0;       // on a network device: the strip's or the channel's number
    double ceiling = 0;  // dB
    bool guard = false;
    fader::Profile profile;
};

// More strips than any panel shows, more devices than any hall has: the most a settings file
// may name, and the most strips shown when every device has one.
constexpr std::size_t MostChannels = 256;
constexpr std::size_t MostDevices = 64;

struct Settings {
    ChannelSettings defaults;
    std::vector<DeviceSettings> devices;
    std::vector<ChannelSettings> channels;  // none: every device and stream, with the defaults
};

// The settings from a TOML file, or what is wrong with it in one line naming the file, the
// line, the column and the key: a syntax error, an unknown key, a value of the wrong type or
// out of range. A file that does not exist is an empty one when Required is false.
std::variant<Settings, std::string> ReadSettings(const std::string& path, bool required);

}  // namespace mixer
