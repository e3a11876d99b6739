// Arbitrary packets from arbitrary senders, read by a network device's channels of either
// address scheme, with touches, fader steps and the clock between them: the decoding and the
// channel rules must never crash, never show a level that is not one, and never send one that
// is not OSC, not finite, or above what a finger may take.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OscDevice.h"
#include "mixer/Channel.h"

namespace {

using mixer::osc::Peer;

// Aborts by itself rather than through assert, so the checks also hold in builds that define
// NDEBUG.
void Require(bool holds) {
    if (!holds) std::abort();
}

// Hands out the input from front to back. It borrows the data, which must outlive it, and reading
// past the end yields zeros instead of failing.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }
    // Returns fewer bytes than asked for when the input runs short: a count of 1020 with 3 bytes
    // left gives 3.
    std::vector<std::uint8_t> bytes(std::size_t count) {
        std::vector<std::uint8_t> taken;
        while (count-- > 0 && !empty()) taken.push_back(m_data[m_at++]);
        return taken;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Each strip's channel rules, as the window's model holds them.
class Strips final : public mixer::BackendListener {
  public:
    void devicePresent(const mixer::DeviceState& state) override {
        // Minus infinity is silence and passes; NaN and plus infinity do not.
        Require(std::isfinite(state.levelDb) || state.levelDb == -INFINITY);
        // try_emplace leaves a channel that is already there untouched, so its state lasts from
        // one report to the next.
        auto [entry, fresh] = channels.try_emplace(state.key, ceiling, guard);
        // A new channel, or any channel while the connection is down, is told that its device has
        // appeared. Later reports are only changes of level.
        if (fresh || !answering)
            entry->second.devicePresent(state.levelDb);
        else
            entry->second.deviceLevel(state.levelDb);
        check(entry->second);
        // This calls back into the device while the device is still reporting, so setLevel is also
        // exercised from inside a listener call.
        sendFrom(state.key);
    }
    void deviceGone(const std::string& key) override { channels.erase(key); }
    void devicesListed() override {}
    void devicePeak(const std::string&, double) override { Require(false); }  // none on OSC
    void deviceMeter(const std::string&, double dbfs) override { Require(!std::isnan(dbfs)); }
    void connectionChanged(bool connected, const std::string& words) override {
        Require(!words.empty() || connected);
        answering = connected;
        // The channels stay in the map when the connection drops. Their next report then goes
        // through devicePresent again, because answering is false until the connection is back.
        if (!connected)
            for (auto& [key, channel] : channels) channel.deviceGone();
    }

    void check(const mixer::Channel& channel) const {
        if (const std::optional<double> shown = channel.shownLevel()) Require(!std::isnan(*shown));
    }
    void sendFrom(const std::string& key) {
        // The key must be in the map, as at() throws otherwise. Both callers have just found or
        // added it.
        mixer::Channel& channel = channels.at(key);
        if (const std::optional<double> level = channel.takeOutgoing()) {
            Require(std::isfinite(*level));
            device->setLevel(key, *level);
        }
    }

    // Given to every channel and also used as the limit in the finger check below, so the two
    // cannot drift apart.
    const double ceiling = -6;
    const bool guard = true;
    bool answering = false;
    std::map<std::string, mixer::Channel> channels;
    mixer::osc::OscDevice* device = nullptr;
};

// What the device is sent must be one OSC message with a finite level.
class Wire final : public mixer::osc::Link {
  public:
    std::optional<Peer> device(std::string&) override { return address; }
    void unanswered() override {}
    void send(const std::vector<std::uint8_t>& packet) override {
        const auto read = mixer::osc::Decode(packet.data(), packet.size());
        // A packet that decodes to anything but a list of messages fails here.
        Require(std::holds_alternative<std::vector<mixer::osc::Message>>(read));
        for (const mixer::osc::Message& message : std::get<std::vector<mixer::osc::Message>>(read))
            for (const mixer::osc::Argument& argument : message.arguments)
                if (const auto* level = std::get_if<float>(&argument))
                    Require(std::isfinite(*level) && *level <= 10.0f);
    }
    Peer address;
};

mixer::DeviceSettings Settings(bool strip) {
    mixer::DeviceSettings device;
    device.name = "fuzzed";
    device.host = "192.0.2.1";
    device.port = "3819";
    device.renewSeconds = 1;
    // Leaves the scheme at its default; everything below applies to the template scheme only.
    if (strip) return device;
    device.scheme = mixer::DeviceSettings::Scheme::Template;
    device.fader.before = "/ch/";
    device.fader.digits = 2;
    device.fader.after = "/mix/fader";
    device.law = fader::Law({{0, -INFINITY}, {0.25, -30}, {0.5, -10}, {0.75, 0}, {1, 10}});
    device.subscribe = "/xremote";
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // Declared before the device, so they are destroyed after it and outlive every call it makes
    // to them.
    Strips strips;
    Wire wire;
    wire.address.address = {192, 0, 2, 1};
    wire.address.port = 3819;
    mixer::osc::OscDevice device(Settings(input.byte() % 2 == 0), {1, 2, 3}, strips, wire,
                                 [](const std::string& line) { Require(!line.empty()); });
    // Must be set before start, since any report of a level may lead to sendFrom, which uses this
    // pointer.
    strips.device = &device;
    // A clock of the test's own, moved only by the last case below, so an input replays the same
    // way each time.
    auto now = mixer::osc::OscDevice::Clock::time_point{};
    device.start(now);
    while (!input.empty()) {
        const std::uint8_t operation = input.byte();
        // One byte chooses both the strip and the action: 69 is 0x45, so the high half 4 begins a
        // touch, and 69 % 3 = 0 picks strip 1.
        const std::string key = mixer::osc::OscDevice::KeyOf("fuzzed", 1 + operation % 3);
        // Looked up anew on each pass, because a packet or a wake may have erased the channel
        // through deviceGone.
        const auto channel = strips.channels.find(key);
        switch (operation >> 4) {
            case 0:
            case 1:
            case 2:
            case 3: {  // a packet from the device, or now and then from a stranger
                Peer sender = wire.address;
                // The port becomes 1 to 256, never 3819, so this sender always differs from the
                // device.
                if (operation >> 4 == 3) sender.port = static_cast<std::uint16_t>(input.byte() + 1);
                // A length in steps of 4, up to 1020 bytes, as OSC packets are multiples of four
                // bytes long. Only the end of the input can cut one to another length.
                const std::vector<std::uint8_t> packet = input.bytes(input.byte() * 4u);
                device.received(sender, packet.data(), packet.size());
                // Flushing after only some packets lets several arrive between two flushes.
                if (input.byte() % 2 == 0) device.flush();
                break;
            }
            case 4:
                if (channel != strips.channels.end()) channel->second.touchBegan();
                break;
            case 5:
                if (channel != strips.channels.end()) channel->second.touchEnded();
                break;
            case 6:
                if (channel != strips.channels.end()) {
                    const std::optional<double> before = channel->second.shownLevel();
                    // Runs from -30 to 1.875 dB in steps of an eighth. Byte 192 lands exactly on
                    // the ceiling of -6, and higher bytes ask for more than it.
                    channel->second.faderMoved(input.byte() / 8.0 - 30);
                    const std::optional<double> after = channel->second.shownLevel();
                    // A finger never takes a level above the ceiling, or above where it was.
                    if (after && before) Require(*after <= std::max(strips.ceiling, *before));
                    strips.sendFrom(key);
                }
                break;
            default:
                // Up to 5.1 seconds at once, several times the renewal period of 1 second. A zero
                // byte wakes the device again at the same instant.
                now += std::chrono::milliseconds(input.byte() * 20);
                device.wake(now);
                // A wake time that is not in the future would make a timer fire over and over
                // without the clock moving.
                Require(device.nextWake() > now);
        }
    }
    device.flush();
    return 0;
}
