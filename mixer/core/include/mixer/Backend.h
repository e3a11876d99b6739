#pragma once

#include <cstdint>
#include <string>

#include "mixer/Settings.h"

namespace mixer {

// A device's level as a backend reports it.
struct DeviceState {
    std::string key;  // the backend's own name for it, stable while it exists
    ChannelSettings::Kind kind = ChannelSettings::Kind::Sink;
    std::string name;         // what settings name it by: a sink's name, a stream's application
    std::string description;  // what a user knows it by
    std::string iconName;
    int strip = 0;  // a network device's channel's number
    // Where it stands among the backend's devices of its kind: the order they were made in,
    // or their numbers.
    std::uint64_t order = 0;
    double levelDb = 0;
    bool muted = false;
};

// What a backend tells: devices as they come and change, devices that go, when the devices
// there were at the connection have all been told, whether the server or device answers at
// all, in words for the window, and the peaks of the devices metered. A connection lost takes every
// device with it.
class BackendListener {
  public:
    virtual void devicePresent(const DeviceState& device) = 0;
    virtual void deviceGone(const std::string& key) = 0;
    virtual void devicesListed() = 0;
    virtual void connectionChanged(bool connected, const std::string& words) = 0;
    // The peak a metered device played since its last one, in dBFS; or its meter's reading, from
    // a device that tells it only when it changes, which stands until the next.
    virtual void devicePeak(const std::string& key, double dbfs) = 0;
    virtual void deviceMeter(const std::string& key, double dbfs) = 0;

  protected:
    ~BackendListener() = default;
};

// A device's levels, translated: levels in, levels out, present or gone. No rules of its own.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual void start() = 0;
    // Sets a device's level, keeping the balance between its channels.
    virtual void setLevel(const std::string& key, double levelDb) = 0;
    // Mutes a device or lifts its mute. A level asked before an un-mute is the device's
    // before the mute is lifted.
    virtual void setMuted(const std::string& key, bool muted) = 0;
    // Whether a device's peaks are wanted, as while its strip is in view. A backend meters it
    // only while it plays, and where it can: its peaks come as devicePeak.
    virtual void setMetered(const std::string& key, bool metered) = 0;
};

}  // namespace mixer
