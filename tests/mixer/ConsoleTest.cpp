// The console of strips without any window or device: what a window is told as strips come,
// go and change, and the guard's sets paced to a frame, on a clock of the test's.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mixer/Console.h"

namespace {

using namespace std::chrono_literals;

struct SentLevels final : mixer::Backend {
    explicit SentLevels(mixer::BackendListener& Told) : Listener(Told) {}
    void start() override {}
    void setLevel(const std::string& key, double levelDb) override {
        Sent.emplace_back(key, levelDb);
    }
    mixer::BackendListener& Listener;
    std::vector<std::pair<std::string, double>> Sent;
};

// What the window is told, in words.
struct Told final : mixer::ConsoleView {
    void stripAdding(int Row) override { Heard.push_back("adding " + std::to_string(Row)); }
    void stripAdded() override { Heard.emplace_back("added"); }
    void stripRemoving(int Row) override { Heard.push_back("removing " + std::to_string(Row)); }
    void stripRemoved() override { Heard.emplace_back("removed"); }
    void stripChanged(int Row, unsigned) override { Changed.push_back(Row); }
    void connectionsChanged() override { Heard.emplace_back("connections"); }
    void hiddenChanged() override { Heard.emplace_back("hidden"); }
    void frameWanted() override { ++FramesWanted; }
    std::vector<std::string> Taken() { return std::exchange(Heard, {}); }

    std::vector<std::string> Heard;
    std::vector<int> Changed;
    int FramesWanted = 0;
};

mixer::DeviceState Device(mixer::ChannelSettings::Kind Kind, std::uint64_t Order,
                          const std::string& Name, double Level) {
    mixer::DeviceState State;
    State.key = Name + "#" + std::to_string(Order);
    State.kind = Kind;
    State.order = Order;
    State.name = State.description = Name;
    State.levelDb = Level;
    return State;
}

struct ConsoleRig {
    explicit ConsoleRig(mixer::Settings Settings = {})
        : Strips(
              std::move(Settings), View, [this](const std::string& Line) { Log.push_back(Line); },
              [this] { return Now; }) {
        Strips.addBackend([this](mixer::BackendListener& Listener) {
            auto Made = std::make_unique<SentLevels>(Listener);
            Sound = Made.get();
            return Made;
        });
        Sound->Listener.connectionChanged(true, "");
        View.Taken();
    }
    mixer::BackendListener& Server() const { return Sound->Listener; }

    mixer::Console::Clock::time_point Now{10s};
    std::vector<std::string> Log;
    Told View;
    mixer::Console Strips;
    SentLevels* Sound = nullptr;
};

using Kind = mixer::ChannelSettings::Kind;

TEST(Console, StripsStandInTheBackendsOrderKindByKindAndTheWindowIsToldEachRow) {
    ConsoleRig Rig;
    Rig.Server().devicePresent(Device(Kind::Network, 2, "desk", -1));
    Rig.Server().devicePresent(Device(Kind::Stream, 7, "mpv", -10));
    Rig.Server().devicePresent(Device(Kind::Sink, 40, "Stage", -20));
    Rig.Server().devicePresent(Device(Kind::Sink, 31, "Monitors", -30));
    EXPECT_EQ(Rig.View.Taken(),
              (std::vector<std::string>{"adding 0", "added", "adding 0", "added", "adding 0",
                                        "added", "adding 0", "added"}));
    std::vector<std::string> Labels;
    for (std::size_t Row = 0; Row < Rig.Strips.size(); ++Row)
        Labels.push_back(Rig.Strips.label(Row));
    EXPECT_EQ(Labels, (std::vector<std::string>{"Monitors", "Stage", "mpv", "desk"}));
    Rig.Server().deviceGone("Stage#40");
    EXPECT_EQ(Rig.View.Taken(), (std::vector<std::string>{"removing 1", "removed"}));
    // A level of a device whose row moved lands on its strip.
    Rig.View.Changed.clear();
    Rig.Server().devicePresent(Device(Kind::Stream, 7, "mpv", -4));
    EXPECT_EQ(Rig.View.Changed, std::vector<int>{1});
    EXPECT_EQ(Rig.Strips.strip(1).channel->shownLevel(), -4);
}

// Another client raising a guarded level again and again: the first set goes at once, the
// newest of the rest a frame later, and none at all when the level came down meanwhile.
TEST(Console, TheGuardAnswersAtOnceAndThenOnceAFrame) {
    mixer::Settings Settings;
    mixer::ChannelSettings Stage;
    Stage.target = "Stage";
    Stage.ceiling = -6;
    Stage.guard = true;
    Settings.channels = {Stage};
    ConsoleRig Rig(Settings);
    Rig.Server().devicePresent(Device(Kind::Sink, 3, "Stage", -20));
    const auto Raised = [&Rig](double Level) {
        Rig.Server().devicePresent(Device(Kind::Sink, 3, "Stage", Level));
    };
    Raised(-1);
    ASSERT_EQ(Rig.Sound->Sent.size(), 1u);
    for (int Set = 0; Set < 50; ++Set) Raised(Set % 2 ? -2 : -1);
    EXPECT_EQ(Rig.Sound->Sent.size(), 1u);
    EXPECT_GT(Rig.View.FramesWanted, 0);
    Rig.Now += 10ms;
    Rig.Strips.nextFrame();  // a frame too soon
    EXPECT_EQ(Rig.Sound->Sent.size(), 1u);
    Rig.Now += 6ms;
    Rig.Strips.nextFrame();
    ASSERT_EQ(Rig.Sound->Sent.size(), 2u);
    EXPECT_EQ(Rig.Sound->Sent.back().second, -6);
    Rig.Now += 16ms;
    Rig.Strips.nextFrame();
    EXPECT_EQ(Rig.Sound->Sent.size(), 2u);  // nothing more while nothing more came

    Raised(-1);
    Raised(-30);  // lowered elsewhere before the frame: the guard's set would raise it
    Rig.Now += 1ms;
    Raised(-1);
    Raised(-30);
    Rig.Now += 16ms;
    Rig.Strips.nextFrame();
    EXPECT_EQ(Rig.Sound->Sent.size(), 3u);  // the one at once, and no more
    EXPECT_EQ(Rig.Strips.strip(0).channel->shownLevel(), -30);
}

// A configured device the server does not have: "not found" in its place, and once the
// server has listed its devices, one line naming the setting and what the server has.
TEST(Console, AConfiguredDeviceTheServerLacksIsNotFoundAndSaidOnceListed) {
    mixer::Settings Settings;
    mixer::ChannelSettings Missing;
    Missing.target = "NoSuchSink";
    Missing.origin = "mixer.toml:2: channel.sink";
    mixer::ChannelSettings Stage;
    Stage.target = "Stage";
    mixer::ChannelSettings Player;
    Player.kind = Kind::Stream;
    Player.target = "mpv";
    Player.origin = "mixer.toml:6: channel.stream";
    Settings.channels = {Missing, Stage, Player};
    ConsoleRig Rig(Settings);
    Rig.Server().devicePresent(Device(Kind::Sink, 1, "Stage", -20));
    Rig.Server().devicePresent(Device(Kind::Sink, 2, "Monitors", -20));
    Rig.Server().devicesListed();
    EXPECT_EQ(Rig.Log, (std::vector<std::string>{
                           "mixer.toml:2: channel.sink: no sink \"NoSuchSink\"; the server has: "
                           "Monitors, Stage",
                           "mixer.toml:6: channel.stream: no stream of an application \"mpv\"; "
                           "the server has none"}));
    using Absence = mixer::Console::Absence;
    EXPECT_EQ(Rig.Strips.absence(0), Absence::NotFound);
    EXPECT_EQ(Rig.Strips.absence(1), Absence::None);
    Rig.Server().connectionChanged(false, "gone");
    EXPECT_EQ(Rig.Strips.absence(0), Absence::NoServer);
    EXPECT_EQ(Rig.Strips.absence(1), Absence::NoServer);
}

TEST(Console, ARowThatIsNoStripsIsNothing) {
    ConsoleRig Rig;
    Rig.Server().devicePresent(Device(Kind::Sink, 1, "Stage", -20));
    for (const int Row : {-1, 1, 1 << 30}) {
        Rig.Strips.touchBegan(Row);
        Rig.Strips.moved(Row, 0);
        Rig.Strips.touchEnded(Row);
    }
    EXPECT_TRUE(Rig.Sound->Sent.empty());
}

}  // namespace
