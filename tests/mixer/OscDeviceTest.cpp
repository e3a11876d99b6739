// A network device's channels without a socket: what is asked and when, who is heard, what
// the strips are told, and a device that stops answering and comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "OscDevice.h"

namespace {

using namespace std::chrono_literals;
using mixer::osc::Message;
using mixer::osc::OscDevice;
using mixer::osc::Peer;

// Drives an OscDevice with neither a socket nor a real clock. DeviceRig joins the device to a
// FakeLink, which decodes and keeps what is sent, and to a Told, which turns each callback into a
// line of text. A test calls start first, then feeds packets in with Receive and moves time with
// Pass. It compares what Taken returns from either side; as Taken also empties the list, each
// comparison covers only what came since the last one.
Peer At(std::uint8_t Last, std::uint16_t Port) {
    Peer Address;
    Address.address = {192, 0, 2, Last};
    Address.port = Port;
    return Address;
}

// The device's side of the wire, kept as messages.
class FakeLink final : public mixer::osc::Link {
  public:
    // Why is filled only when there is no address; the device repeats it in its "away" line, which
    // the test of an address not found compares word for word.
    std::optional<Peer> device(std::string& Why) override {
        if (!Found) Why = "cannot find desk.invalid: Name or service not known";
        return Found;
    }
    // Packets are kept decoded, so tests compare messages rather than bytes. The ASSERT leaves
    // only this function: a packet that does not decode fails the test but does not end it.
    void send(const std::vector<std::uint8_t>& Packet) override {
        const auto Read = mixer::osc::Decode(Packet.data(), Packet.size());
        ASSERT_TRUE(std::holds_alternative<std::vector<Message>>(Read));
        for (const Message& One : std::get<std::vector<Message>>(Read)) Sent.push_back(One);
    }
    void unanswered() override { ++Unanswered; }
    std::vector<Message> Taken() { return std::exchange(Sent, {}); }

    std::optional<Peer> Found = At(10, 3819);
    std::vector<Message> Sent;
    int Unanswered = 0;
};

// What the strips are told, in words.
class Told final : public mixer::BackendListener {
  public:
    // Levels are rounded to whole dB, so a float that went over the wire compares as plain text:
    // -11.0 becomes "osc:desk/1 -11".
    void devicePresent(const mixer::DeviceState& Device) override {
        Said.push_back(Device.key + " " + std::to_string(std::lround(Device.levelDb)) +
                       (Device.muted ? " muted" : ""));
    }
    void devicePeak(const std::string& Key, double) override { Said.push_back("peak " + Key); }
    void deviceMeter(const std::string& Key, double Dbfs) override {
        // Infinity is caught first, because lround has no defined result for it.
        Said.push_back("meter " + Key + " " +
                       (std::isinf(Dbfs) ? "silence" : std::to_string(std::lround(Dbfs))));
    }
    void deviceGone(const std::string& Key) override { Said.push_back("gone " + Key); }
    void devicesListed() override { Said.push_back("listed"); }
    void connectionChanged(bool Connected, const std::string& Words) override {
        Said.push_back(Connected ? "connected" : "away: " + Words);
    }
    std::vector<std::string> Taken() { return std::exchange(Said, {}); }

    std::vector<std::string> Said;
};

// Device stays the last member: its constructor is given Strips, Wire and a callback that writes
// to Log, and members are built in the order they are declared and destroyed in reverse.
struct DeviceRig {
    DeviceRig()
        : Device(Settings(), {2, 1}, Strips, Wire,
                 [this](const std::string& Line) { Log.push_back(Line); }) {}
    static mixer::DeviceSettings Settings() {
        mixer::DeviceSettings Desk;
        Desk.name = "desk";
        Desk.host = "192.0.2.10";
        Desk.port = "3819";
        Desk.renewSeconds = 2;
        return Desk;
    }
    // Each message travels as a packet of its own, but flush comes once after them all, so one
    // call stands for one burst.
    void Receive(const std::vector<Message>& Messages, Peer From = At(10, 3819)) {
        for (const Message& One : Messages) {
            const std::vector<std::uint8_t> Packet = mixer::osc::Encode(One);
            Device.received(From, Packet.data(), Packet.size());
        }
        Device.flush();
    }
    // Wakes the device once, at the new time, however many deadlines were passed on the way. A
    // test that needs both the answer's deadline and the next renewal must therefore take two
    // steps.
    void Pass(OscDevice::Clock::duration Time) {
        Now += Time;
        Device.wake(Now);
    }
    // The strip goes as a 32-bit integer and the level as a float; the argument's type decides its
    // OSC type tag.
    static Message Gain(int Strip, float Level) {
        return {"/strip/gain", {std::int32_t{Strip}, Level}};
    }

    OscDevice::Clock::time_point Now{};
    FakeLink Wire;
    Told Strips;
    std::vector<std::string> Log;
    OscDevice Device;
};

TEST(OscDevice, AsksAtTheStartShowsTheLevelsItIsToldAndSendsNothingUntilATouch) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    EXPECT_EQ(Rig.Strips.Taken(),
              std::vector<std::string>{"away: Asking desk (192.0.2.10:3819) for its levels…"});
    const std::vector<Message> Asked = Rig.Wire.Taken();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].path, "/set_surface");
    Rig.Device.setLevel(OscDevice::KeyOf("desk", 1), -3);  // not before it answers
    EXPECT_TRUE(Rig.Wire.Taken().empty());

    // The rig shows strips 2 and 1 only, so the gain of strip 3 is not told. The /strip/select
    // message is passed over without a line in the log, as the last check confirms.
    Rig.Receive({Rig.Gain(1, -11),
                 Rig.Gain(2, -12),
                 Rig.Gain(3, -13),
                 {"/strip/select", {std::int32_t{1}, 0.0f}}});
    EXPECT_EQ(Rig.Strips.Taken(),
              (std::vector<std::string>{"connected", "osc:desk/1 -11", "osc:desk/2 -12"}));
    // Levels that came from the device are not sent back to it.
    EXPECT_TRUE(Rig.Wire.Taken().empty());
    Rig.Device.setLevel(OscDevice::KeyOf("desk", 2), -6);
    Rig.Device.setLevel(OscDevice::KeyOf("desk", 3), -6);  // not one of its channels
    EXPECT_EQ(Rig.Wire.Taken(), (std::vector<Message>{Rig.Gain(2, -6)}));
    EXPECT_TRUE(Rig.Log.empty());
}

TEST(OscDevice, ABurstIsToldAsTheNewestLevelOfEachChannel) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Receive({Rig.Gain(1, -20)});
    Rig.Strips.Taken();
    std::vector<Message> Burst;
    // Even steps go to strip 1 and odd ones to strip 2, so the last levels are -98 (step 98) and
    // -99 (step 99); the other 98 must not reach the strips.
    for (int Step = 0; Step < 100; ++Step) Burst.push_back(Rig.Gain(1 + Step % 2, float(-Step)));
    for (const Message& One : Burst) {
        const std::vector<std::uint8_t> Packet = mixer::osc::Encode(One);
        Rig.Device.received(At(10, 3819), Packet.data(), Packet.size());
    }
    Rig.Device.flush();
    EXPECT_EQ(Rig.Strips.Taken(), (std::vector<std::string>{"osc:desk/1 -98", "osc:desk/2 -99"}));
}

// A strip's mute is told with its level, once it has one; its meter, the newest reading; both
// for the strips shown only.
TEST(OscDevice, MutesAndMetersFromTheFeedbackAreToldForTheStripsShown) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Strips.Taken();
    const auto Mute = [](int Strip, int Muted) {
        return Message{"/strip/mute", {std::int32_t{Strip}, std::int32_t{Muted}}};
    };
    const auto Meter = [](int Strip, float Dbfs) {
        return Message{"/strip/meter", {std::int32_t{Strip}, Dbfs}};
    };
    // A mute alone counts as an answer, hence "connected", but the strip is told only when its
    // gain arrives; the mute is remembered until then.
    Rig.Receive({Mute(1, 1)});
    EXPECT_EQ(Rig.Strips.Taken(), std::vector<std::string>{"connected"});  // no level yet
    // Strip 2 is muted and unmuted before the flush, so only its last state is told.
    Rig.Receive({Rig.Gain(1, -20), Mute(2, 1), Rig.Gain(2, -10), Mute(2, 0)});
    EXPECT_EQ(Rig.Strips.Taken(),
              (std::vector<std::string>{"osc:desk/1 -20 muted", "osc:desk/2 -10"}));
    // The newest reading wins, not the loudest: -25 is told although -12 came in the same burst.
    // Strip 7 is not shown.
    Rig.Receive({Meter(1, -30), Meter(1, -12), Meter(1, -25), Meter(7, -3)});
    EXPECT_EQ(Rig.Strips.Taken(), std::vector<std::string>{"meter osc:desk/1 -25"});
    // A reading this low reaches the listener as an infinite level, which Told writes as
    // "silence".
    Rig.Receive({Meter(2, -193)});
    EXPECT_EQ(Rig.Strips.Taken(), std::vector<std::string>{"meter osc:desk/2 silence"});
}

TEST(OscDevice, OnlyTheDevicesOwnAddressAndPortIsHeardAndEachStrangerIsNamedOnce) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Strips.Taken();
    for (int Time = 0; Time < 3; ++Time) {
        Rig.Receive({Rig.Gain(1, 6)}, At(10, 3820));  // another port of the device's host
        Rig.Receive({Rig.Gain(1, 6)}, At(66, 3819));  // another host
    }
    EXPECT_TRUE(Rig.Strips.Taken().empty());
    EXPECT_FALSE(Rig.Device.isAnswering());
    // Three rounds from two addresses count six packets, while the log gets one line for each
    // address.
    EXPECT_EQ(Rig.Device.strangersDropped(), 6u);
    EXPECT_EQ(Rig.Log, (std::vector<std::string>{
                           "desk: dropped a packet from 192.0.2.10:3820, which is not the device; "
                           "any more from there are dropped unsaid",
                           "desk: dropped a packet from 192.0.2.66:3819, which is not the device; "
                           "any more from there are dropped unsaid"}));
}

TEST(OscDevice, BadPacketsAndBadLevelsAreDroppedWithALineEachAndTheRestIsKept) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Receive({Rig.Gain(1, -20)});
    Rig.Strips.Taken();
    // A path with no zero byte to end it. It is handed to received directly, because Receive can
    // only send what Encode makes.
    const std::uint8_t Garbage[] = {'/', 'x', 'y', 'z'};
    Rig.Device.received(At(10, 3819), Garbage, sizeof Garbage);
    Rig.Receive({Rig.Gain(1, NAN), Rig.Gain(2, INFINITY), Rig.Gain(1, 99), Rig.Gain(7, NAN),
                 Rig.Gain(2, -7)});
    EXPECT_EQ(Rig.Strips.Taken(), std::vector<std::string>{"osc:desk/2 -7"});
    // The four are the garbage, the NAN for strip 1, the INFINITY for strip 2 and the 99, which is
    // above +24 dB. The good -7 that follows for strip 2 is still told.
    EXPECT_EQ(Rig.Device.malformedDropped(), 4u);  // strip 7 is not the panel's concern
    ASSERT_EQ(Rig.Log.size(), 4u);
    EXPECT_EQ(Rig.Log[0].rfind("desk: dropped a packet of 4 bytes: ", 0), 0u) << Rig.Log[0];
    EXPECT_EQ(Rig.Log[1],
              "desk: dropped /strip/gain 1 nan: a gain must be a finite level from -200 to +24 dB");
    // A flood is told only so far.
    for (int Time = 0; Time < 100; ++Time) Rig.Receive({Rig.Gain(1, NAN)});
    // The 4 lines so far and 100 more bad levels would make 104; the log stops at 20, and the last
    // line says so.
    EXPECT_EQ(Rig.Log.size(), 20u);
    EXPECT_NE(Rig.Log.back().find("any more bad packets are dropped unsaid"), std::string::npos);
}

TEST(OscDevice, ADeviceThatStopsAnsweringIsOfflineUntilItAnswersAndNothingIsSentMeanwhile) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Receive({Rig.Gain(1, -20)});
    Rig.Wire.Taken();
    Rig.Strips.Taken();
    // The clock has not moved since the start, so the first renewal is due 2 s after the first
    // ask.
    EXPECT_EQ(Rig.Device.nextWake(), Rig.Now + 2s);

    // A renewal answered keeps it.
    Rig.Pass(2s);
    // A gain message with a strip and no level asks for that level.
    EXPECT_EQ(Rig.Wire.Taken(), (std::vector<Message>{{"/strip/gain", {std::int32_t{1}}}}));
    // While an ask is open, the next wake is its deadline one second on, not the next renewal.
    EXPECT_EQ(Rig.Device.nextWake(), Rig.Now + 1s);
    // This reply names no strip, yet it counts as an answer, and the next wake goes back to the
    // renewal.
    Rig.Receive({{"/strip/gain", {-20.0f}}});
    EXPECT_EQ(Rig.Device.nextWake(), Rig.Now + 2s);
    Rig.Pass(1s);
    EXPECT_TRUE(Rig.Device.isAnswering());

    // One that is not answered within a second takes it offline.
    Rig.Pass(1s);
    Rig.Wire.Taken();
    // The renewal went out at 4 s on the rig's clock: at 4.999 s the device still counts as
    // answering, at 5 s it no longer does.
    Rig.Pass(999ms);
    EXPECT_TRUE(Rig.Device.isAnswering());
    Rig.Pass(1ms);
    EXPECT_FALSE(Rig.Device.isAnswering());
    EXPECT_EQ(Rig.Strips.Taken(),
              std::vector<std::string>{
                  "away: desk (192.0.2.10:3819) does not answer; asking again every 2 s."});
    EXPECT_EQ(Rig.Wire.Unanswered, 1);  // so that its name is looked up again
    Rig.Device.setLevel(OscDevice::KeyOf("desk", 1), 0);
    EXPECT_TRUE(Rig.Wire.Taken().empty());

    // Asked anew as at the start, on the same period; the answer brings the levels back.
    Rig.Pass(1s);
    // This is 6 s, two seconds after the unanswered renewal: the period runs from the last ask,
    // not from the moment the device was given up.
    EXPECT_EQ(Rig.Wire.Taken().at(0).path, "/set_surface");
    Rig.Receive({Rig.Gain(1, -4)});
    EXPECT_EQ(Rig.Strips.Taken(), (std::vector<std::string>{"connected", "osc:desk/1 -4"}));
}

TEST(OscDevice, ADeviceThatNeverAnswersIsSaidSoOnceAndAskedOnThePeriod) {
    DeviceRig Rig;
    Rig.Device.start(Rig.Now);
    Rig.Strips.Taken();
    Rig.Wire.Taken();
    for (int Period = 0; Period < 3; ++Period) {
        // The first second reaches the answer's deadline, the second one the next ask. All three
        // rounds together add a single "does not answer" line.
        Rig.Pass(1s);
        Rig.Pass(1s);
        EXPECT_EQ(Rig.Wire.Taken().at(0).path, "/set_surface");
    }
    EXPECT_EQ(Rig.Strips.Taken(),
              std::vector<std::string>{
                  "away: desk (192.0.2.10:3819) does not answer; asking again every 2 s."});
}

TEST(OscDevice, AnAddressNotFoundIsSaidAndLookedForOnEachRenewal) {
    DeviceRig Rig;
    Rig.Wire.Found.reset();
    Rig.Device.start(Rig.Now);
    EXPECT_EQ(Rig.Strips.Taken().back(),
              "away: desk (192.0.2.10:3819): cannot find desk.invalid: Name or service not "
              "known; trying again every 2 s.");
    EXPECT_TRUE(Rig.Wire.Taken().empty());
    Rig.Wire.Found = At(10, 3819);
    Rig.Pass(2s);
    EXPECT_EQ(Rig.Wire.Taken().size(), 1u);
    // Found between renewals, as a lookup finds it: asked at once, and once.
    Rig.Wire.Found.reset();
    // The first step lets the open ask run out; the second passes a renewal that finds no address.
    // That leaves the device waiting for a lookup.
    Rig.Pass(1s);
    Rig.Pass(2s);
    Rig.Wire.Taken();
    Rig.Strips.Taken();
    Rig.Wire.Found = At(10, 3819);
    Rig.Device.addressLookedUp(Rig.Now);
    EXPECT_EQ(Rig.Wire.Taken().size(), 1u);
    // The ask just made is still open, so a second call sends nothing.
    Rig.Device.addressLookedUp(Rig.Now);
    EXPECT_TRUE(Rig.Wire.Taken().empty());
    Rig.Receive({Rig.Gain(2, 1)});
    EXPECT_EQ(Rig.Strips.Taken(), (std::vector<std::string>{"connected", "osc:desk/2 1"}));
}

}  // namespace
