// A network device named by its host name, through the backend on Qt's loop: the name is
// looked up without holding the loop, the device is asked as soon as it is found, and a name
// that leads nowhere is said in words.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "OscBackend.h"
#include "OscPacket.h"
#include "UdpSocket.h"

namespace {

struct Told final : mixer::BackendListener {
    void devicePresent(const mixer::DeviceState&) override {}
    void deviceGone(const std::string&) override {}
    void devicesListed() override {}
    void devicePeak(const std::string&, double) override {}
    void deviceMeter(const std::string&, double) override {}
    void connectionChanged(bool, const std::string& Words) override { Said.push_back(Words); }
    std::vector<std::string> Said;
};

mixer::DeviceSettings Desk(const std::string& Host, std::uint16_t Port) {
    mixer::DeviceSettings Settings;
    Settings.name = "desk";
    Settings.host = Host;
    Settings.port = std::to_string(Port);
    // Renewals far apart: an ask that comes sooner is the one made once the name was found.
    Settings.renewSeconds = 60;
    return Settings;
}

TEST(OscBackend, ANameIsLookedUpAwayFromTheLoopAndTheDeviceAskedOnceFound) {
    mixer::osc::UdpSocket Device(mixer::osc::Peer::Family::V4);
    Told Strips;
    mixer::OscBackend Backend(Desk("localhost", Device.local().port), {1}, Strips,
                              [](const std::string&) {});
    Backend.start();
    // The start returns before any name server could have answered.
    ASSERT_FALSE(Strips.Said.empty());
    EXPECT_NE(Strips.Said.back().find("looking up localhost"), std::string::npos)
        << Strips.Said.back();
    std::optional<mixer::osc::UdpSocket::Datagram> Asked;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (Asked = Device.receive()).has_value(); }, 10'000));
    ASSERT_TRUE(Asked);
    const auto Read = mixer::osc::Decode(Asked->data, Asked->size);
    ASSERT_TRUE(std::holds_alternative<std::vector<mixer::osc::Message>>(Read));
    EXPECT_EQ(std::get<std::vector<mixer::osc::Message>>(Read).at(0).path, "/set_surface");
}

TEST(OscBackend, ANameThatLeadsNowhereIsSaid) {
    Told Strips;
    mixer::OscBackend Backend(Desk("desk.invalid", 3819), {1}, Strips, [](const std::string&) {});
    Backend.start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Strips.Said.back().find("cannot find desk.invalid") != std::string::npos; },
        10'000))
        << Strips.Said.back();
}

}  // namespace
