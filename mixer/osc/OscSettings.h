#pragma once

#include <fader/Law.h>

#include <optional>
#include <string>
#include <vector>

#include "mixer/Settings.h"

namespace mixer {

struct SettingsTable;

// A path with a channel's number in it, `digits` digits at the least, zero-padded.
struct ChannelPath {
    std::string before;
    std::string after;
    int digits = 0;

    std::string of(int channel) const;
};

// A mixer or amplifier on the network that takes Open Sound Control over UDP, and how it
// names a channel's gain: a [[device]] of the settings file.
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
    // Template: each channel's fader's path, and its mute's where it has one, whose value
    // `muteValue` (0 or 1) means muted and the other sounding.
    ChannelPath fader;
    std::optional<ChannelPath> mute;
    int muteValue = 1;
    std::optional<fader::Law> law;
    std::string subscribe;  // empty: the device pushes nothing and is only asked
    double renewSeconds = 2;
};

// The [[device]] tables of the settings file, each a network device, by its reader.
SettingsTable OscDeviceTable();

// The network devices the settings name; none where the file has no [[device]].
const std::vector<DeviceSettings>& OscDevices(const Settings& settings);

}  // namespace mixer
