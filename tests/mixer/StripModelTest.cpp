// The mixer's strips as the window sees them, driven through the listener interface a backend
// speaks: their order, configured channels waiting for their device, a lost connection that
// keeps the strips, and what is sent back to the backend.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StripModel.h"

namespace {

// What the model asked the backend to set.
class SentLevels final : public mixer::Backend {
  public:
    void start() override {}
    void setLevel(const std::string& key, double levelDb) override {
        Sent.emplace_back(key, levelDb);
    }
    std::vector<std::pair<std::string, double>> Sent;
};

mixer::DeviceState Device(const std::string& Key, const std::string& Name, double Level) {
    mixer::DeviceState State;
    State.key = Key;
    State.kind = Key.rfind("sink:", 0) == 0 ? mixer::ChannelSettings::Kind::Sink
                                            : mixer::ChannelSettings::Kind::Stream;
    State.name = State.description = Name;
    State.levelDb = Level;
    return State;
}

struct ModelRig {
    explicit ModelRig(mixer::Settings Settings = {}) : Strips(std::move(Settings)) {
        Strips.setBackend(&Backend);
        Strips.connectionChanged(true, "");
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> Shown;
        for (int Row = 0; Row < Strips.rowCount(); ++Row)
            Shown.push_back(
                Strips.data(Strips.index(Row), mixer::StripModel::Label).toString().toStdString());
        return Shown;
    }
    QVariant At(int Row, int Role) const { return Strips.data(Strips.index(Row), Role); }

    SentLevels Backend;
    mixer::StripModel Strips;
};

TEST(StripModel, EveryDeviceInOrderSinksFirstAndStreamsComeAndGo) {
    ModelRig Rig;
    Rig.Strips.devicePresent(Device("stream:7", "mpv", -10));
    Rig.Strips.devicePresent(Device("sink:40", "Stage", -20));
    Rig.Strips.devicePresent(Device("sink:31", "Monitors", -30));
    Rig.Strips.devicePresent(Device("stream:5", "paplay", 0));
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Monitors", "Stage", "paplay", "mpv"}));
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Level).toDouble(), -20);
    Rig.Strips.deviceGone("stream:5");
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Monitors", "Stage", "mpv"}));
    EXPECT_TRUE(Rig.Backend.Sent.empty());
}

TEST(StripModel, ConfiguredChannelsKeepTheirOrderAndWaitForTheirDevice) {
    mixer::Settings Settings;
    mixer::ChannelSettings Music;
    Music.label = "Music";
    Music.kind = mixer::ChannelSettings::Kind::Stream;
    Music.target = "mpv";
    mixer::ChannelSettings Stage;
    Stage.label = "Stage left";
    Stage.target = "alsa_output.stage";
    Stage.ceiling = -6;
    Stage.guard = true;
    Settings.channels = {Music, Stage};
    ModelRig Rig(Settings);
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Music", "Stage left"}));
    EXPECT_FALSE(Rig.At(0, mixer::StripModel::Available).toBool());
    Rig.Strips.devicePresent(Device("sink:9", "other", -3));  // not configured: no strip
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    Rig.Strips.devicePresent(Device("sink:12", "alsa_output.stage", 0));
    EXPECT_TRUE(Rig.At(1, mixer::StripModel::Available).toBool());
    // Above its ceiling, and guarded: brought down at once, the one set of its own.
    ASSERT_EQ(Rig.Backend.Sent.size(), 1u);
    EXPECT_EQ(Rig.Backend.Sent[0], std::make_pair(std::string("sink:12"), -6.0));
    Rig.Strips.deviceGone("sink:12");
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    EXPECT_FALSE(Rig.At(1, mixer::StripModel::Available).toBool());
}

TEST(StripModel, ALostConnectionKeepsTheStripsUntilTheServerHasListedItsDevicesAgain) {
    ModelRig Rig;
    Rig.Strips.devicePresent(Device("sink:1", "Stage", -20));
    Rig.Strips.devicePresent(Device("stream:3", "mpv", -10));
    Rig.Strips.connectionChanged(false, "The sound server went away");
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    EXPECT_FALSE(Rig.At(0, mixer::StripModel::Available).toBool());
    EXPECT_EQ(Rig.Strips.status(), "The sound server went away");
    // Back, under new numbers: the same strips show them, and the stream that did not come
    // back goes once the server has told everything it has.
    Rig.Strips.connectionChanged(true, "");
    Rig.Strips.devicePresent(Device("sink:8", "Stage", -20));
    Rig.Strips.devicesListed();
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Stage"}));
    EXPECT_TRUE(Rig.At(0, mixer::StripModel::Available).toBool());
    EXPECT_TRUE(Rig.Backend.Sent.empty());
}

TEST(StripModel, AFadersStepIsSentToItsDeviceAndNotPastTheCeiling) {
    ModelRig Rig;
    Rig.Strips.devicePresent(Device("sink:1", "Stage", -20));
    Rig.Strips.touchBegan(0);
    Rig.Strips.moved(0, -19.5);
    Rig.Strips.moved(0, 3);
    Rig.Strips.touchEnded(0);
    EXPECT_EQ(Rig.Backend.Sent,
              (std::vector<std::pair<std::string, double>>{{"sink:1", -19.5}, {"sink:1", 0}}));
    Rig.Strips.moved(7, -1);  // no such strip
    EXPECT_EQ(Rig.Backend.Sent.size(), 2u);
}

}  // namespace
