// Arbitrary bytes as the settings file, read as both programs read it, the network devices'
// table included: the reader must never crash, and whatever it refuses it says in one line
// that names the file. What it takes must be numbers within their ranges.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "OscSettings.h"
#include "mixer/Settings.h"
#include "mixer/SettingsReader.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void RequireSane(const mixer::ChannelSettings& channel) {
    const fader::Profile& profile = channel.profile;
    Require(channel.ceiling >= -100 && channel.ceiling <= 24);
    for (const double rate : {profile.slowUpRate, profile.fastUpRate})
        Require(rate > 0 && rate <= 0.9);
    Require(profile.downRate > 0 && profile.downRate <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char path[] = "/tmp/fuzz-settings-XXXXXX";
    const int file = mkstemp(path);
    Require(file >= 0);
    Require(write(file, data, size) == static_cast<ssize_t>(size));
    close(file);
    const auto read = mixer::ReadSettings(path, true, {mixer::OscDeviceTable()});
    unlink(path);
    if (const auto* fault = std::get_if<std::string>(&read)) {
        Require(fault->rfind(path, 0) == 0);
        Require(fault->find('\n') == std::string::npos);
        return 0;
    }
    const auto& settings = std::get<mixer::Settings>(read);
    RequireSane(settings.defaults);
    for (const mixer::ChannelSettings& channel : settings.channels) RequireSane(channel);
    for (const mixer::SafeOutputSettings& output : settings.safeOutputs) {
        Require(output.ceiling >= -100 && output.ceiling <= 24);
        Require(output.rise > 0 && output.rise <= 1000);
        Require(!output.name.empty() && output.name != output.sink);
    }
    return 0;
}
