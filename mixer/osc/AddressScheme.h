#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OscPacket.h"
#include "OscSettings.h"

namespace mixer::osc {

// What a message from the device says of the channels.
struct Reading {
    enum class Kind {
        Unrelated,  // of something else, or a strip the panel does not show
        Level,      // a channel's level, checked
        Mute,       // whether a channel is muted
        Meter,      // a channel's meter, in dBFS
        Malformed   // of a channel's level or mute, but not one the panel may take
    };
    Kind kind = Kind::Unrelated;
    int strip = 0;
    double levelDb = 0;  // a level's, or a meter's peak
    std::string why;     // for a malformed one
    bool muted = false;
};

// How a device names its channels' gains on the wire, both ways.
class AddressScheme {
  public:
    virtual ~AddressScheme() = default;
    // What to send for the device to tell every channel's level and push their changes: at
    // the start and on each renewal while the device does not answer.
    virtual std::vector<Message> ask(const std::vector<int>& strips) const = 0;
    // What to send on each renewal while it answers: enough for an answer, whatever it is.
    virtual std::vector<Message> renew(const std::vector<int>& strips) const = 0;
    virtual Message set(int strip, double levelDb) const = 0;
    // What mutes a channel or lifts its mute, where the device has a mute the panel knows.
    virtual std::optional<Message> mute(int strip, bool muted) const = 0;
    virtual Reading read(const Message& message) const = 0;
};

// The scheme the device's settings name. The template's settings must have their law.
std::unique_ptr<AddressScheme> MakeScheme(const DeviceSettings& device);

}  // namespace mixer::osc
