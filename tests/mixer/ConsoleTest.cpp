// The console of strips without any window or device: what a window is told as strips come,
// go and change, and the guard's sets paced to a frame, on a clock of the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fader/Law.h>

#include "mixer/Console.h"

namespace {

using namespace std::chrono_literals;

struct SentLevels final : mixer::Backend {
    explicit SentLevels(mixer::BackendListener& Told) : Listener(Told) {}
    void start() override {}
    void setLevel(const std::string& key, double levelDb) override {
        Sent.emplace_back(key, levelDb);
        Order.push_back("level " + key);
    }
    void setMuted(const std::string& key, bool muted) override {
        Mutes.emplace_back(key, muted);
        Order.push_back((muted ? "mute " : "unmute ") + key);
    }
    std::vector<std::string> Order;  // levels and mutes, as sent
    void setMetered(const std::string& key, bool metered) override {
        Metered.emplace_back(key, metered);
    }
    mixer::BackendListener& Listener;
    std::vector<std::pair<std::string, bool>> Mutes;
    std::vector<std::pair<std::string, bool>> Metered;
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
    void meterPassWanted(std::chrono::steady_clock::duration After) override {
        ++MeterPassesWanted;
        MeterPassAfter = After;
    }
    std::vector<std::string> Taken() { return std::exchange(Heard, {}); }

    std::vector<std::string> Heard;
    std::vector<int> Changed;
    int FramesWanted = 0;
    int MeterPassesWanted = 0;
    std::chrono::steady_clock::duration MeterPassAfter{};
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

// Settings with a safe output on the sink "stage": its safe sink "stage.safe", ceiling -6 dB.
mixer::Settings UnderASafeOutput() {
    mixer::SafeOutputSettings Safe;
    Safe.sink = "stage";
    Safe.name = "stage.safe";
    Safe.ceiling = -6;
    mixer::Settings Settings;
    Settings.safeOutputs = {Safe};
    return Settings;
}

// A safe output's sink keeps its ceiling on the panel, whether the defaults show it or a channel
// names it with a higher one; its real sink and other sinks keep their own.
TEST(Console, ASafeOutputsSinkShowsItsCeiling) {
    mixer::Settings Settings = UnderASafeOutput();
    ConsoleRig Shown(Settings);
    for (const char* Name : {"stage.safe", "stage"})
        Shown.Server().devicePresent(Device(Kind::Sink, 1, Name, -20));
    EXPECT_EQ(Shown.Strips.strip(0).channel->ceiling(), 0) << Shown.Strips.label(0);
    EXPECT_EQ(Shown.Strips.strip(1).channel->ceiling(), -6) << Shown.Strips.label(1);
    EXPECT_EQ(Shown.Strips.strip(1).settings.ceiling, -6);

    mixer::ChannelSettings Named;
    Named.kind = Kind::Sink;
    Named.target = "stage.safe";
    Named.ceiling = 3;
    Settings.channels = {Named};
    ConsoleRig Configured(Settings);
    EXPECT_EQ(Configured.Strips.strip(0).channel->ceiling(), -6);
}

// The real sink of a safe output is the safe output's to hold: a channel that names it sets
// the safe sink, said once, and the defaults' guard never chases it, which would fight the safe
// output's moving every level set there onto its safe sink.
TEST(Console, ARealSinkUnderASafeOutputIsLeftToIt) {
    mixer::Settings Settings = UnderASafeOutput();
    Settings.defaults.guard = true;
    ConsoleRig Shown(Settings);
    for (const char* Name : {"stage.safe", "stage"})
        Shown.Server().devicePresent(Device(Kind::Sink, 1, Name, 0));
    ASSERT_EQ(Shown.Strips.size(), 2u);
    EXPECT_EQ(Shown.Strips.strip(0).settings.target, "stage");
    EXPECT_FALSE(Shown.Strips.strip(0).settings.guard);
    EXPECT_TRUE(Shown.Strips.strip(1).settings.guard);
    EXPECT_TRUE(std::none_of(Shown.Sound->Sent.begin(), Shown.Sound->Sent.end(),
                             [](const auto& Set) { return Set.first == "stage#1"; }))
        << "the real sink at 0 dB is not guarded down";

    mixer::ChannelSettings Named;
    Named.kind = Kind::Sink;
    Named.target = "stage";
    Named.origin = "mixer.toml:3: channel.sink";
    Named.guard = true;
    Settings.channels = {Named};
    ConsoleRig Configured(Settings);
    EXPECT_EQ(Configured.Strips.strip(0).settings.target, "stage.safe");
    EXPECT_EQ(Configured.Strips.strip(0).channel->ceiling(), -6);
    EXPECT_EQ(Configured.Log,
              std::vector<std::string>{"mixer.toml:3: channel.sink: stage is protected by a "
                                       "[[safe_output]]: the strip sets its safe sink stage.safe"});
    Configured.Server().devicePresent(Device(Kind::Sink, 1, "stage", 0));
    Configured.Server().devicePresent(Device(Kind::Sink, 2, "stage.safe", -20));
    EXPECT_EQ(Configured.Strips.size(), 1u);
    EXPECT_EQ(Configured.Strips.strip(0).channel->shownLevel(), -20);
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

// `stream = "paplay"` with two paplay streams: one strip moves both, the guard holds each, and
// the strip stays while the application plays on, and after.
TEST(Console, AConfiguredApplicationsStripHoldsEveryStreamOfIt) {
    mixer::Settings Settings;
    mixer::ChannelSettings Player;
    Player.kind = Kind::Stream;
    Player.target = "paplay";
    Player.ceiling = -6;
    Player.guard = true;
    Settings.channels = {Player};
    ConsoleRig Rig(Settings);
    Rig.Server().devicePresent(Device(Kind::Stream, 1, "paplay", -20));
    Rig.Server().devicePresent(Device(Kind::Stream, 2, "paplay", -30));
    ASSERT_EQ(Rig.Strips.size(), 1u);
    EXPECT_EQ(Rig.Strips.deviceCount(0), 2u);
    EXPECT_EQ(Rig.Strips.strip(0).channel->shownLevel(), -20);
    EXPECT_TRUE(Rig.Sound->Sent.empty());  // opening writes nothing

    Rig.Strips.touchBegan(0);
    Rig.Strips.moved(0, -12);
    Rig.Strips.touchEnded(0);
    using Sent = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(Rig.Sound->Sent, (Sent{{"paplay#1", -12}, {"paplay#2", -12}}));
    Rig.Server().devicePresent(Device(Kind::Stream, 1, "paplay", -12));
    Rig.Server().devicePresent(Device(Kind::Stream, 2, "paplay", -12));
    Rig.Sound->Sent.clear();

    // Raised elsewhere, each comes back to the ceiling; a guard's set raises none.
    Rig.Server().devicePresent(Device(Kind::Stream, 2, "paplay", 0));
    EXPECT_EQ(Rig.Sound->Sent, (Sent{{"paplay#2", -6}}));
    Rig.Server().devicePresent(Device(Kind::Stream, 2, "paplay", -40));
    Rig.Server().devicePresent(Device(Kind::Stream, 1, "paplay", -1));
    EXPECT_EQ(Rig.Sound->Sent, (Sent{{"paplay#2", -6}, {"paplay#1", -6}}));

    Rig.Server().deviceGone("paplay#1");
    EXPECT_EQ(Rig.Strips.deviceCount(0), 1u);
    EXPECT_EQ(Rig.Strips.strip(0).channel->shownLevel(), -40);
    Rig.Server().deviceGone("paplay#2");
    ASSERT_EQ(Rig.Strips.size(), 1u);
    EXPECT_EQ(Rig.Strips.absence(0), mixer::Console::Absence::NotFound);
    // A new one after them all is the strip's first again.
    Rig.Server().devicePresent(Device(Kind::Stream, 3, "paplay", -25));
    EXPECT_EQ(Rig.Strips.deviceCount(0), 1u);
    EXPECT_EQ(Rig.Strips.strip(0).channel->shownLevel(), -25);
}

// Outputs, then applications, then each network device's strips together, configured or
// not; within a section, the settings' order or the backend's.
TEST(Console, StripsStandSectionBySection) {
    const auto Sections = [](const mixer::Console& Strips) {
        std::vector<std::string> Shown;
        for (std::size_t Row = 0; Row < Strips.size(); ++Row)
            Shown.push_back(Strips.section(Row) + ":" + Strips.label(Row));
        return Shown;
    };
    mixer::Settings Settings;
    const auto Channel = [&Settings](Kind Of, const std::string& Target, const std::string& Label) {
        mixer::ChannelSettings Made;
        Made.kind = Of;
        Made.target = Target;
        Made.label = Label;
        Settings.channels.push_back(Made);
    };
    Channel(Kind::Network, "desk", "Desk 1");
    Channel(Kind::Stream, "mpv", "Player");
    Channel(Kind::Sink, "stage", "Stage");
    Channel(Kind::Network, "rack", "Rack 1");
    Channel(Kind::Network, "desk", "Desk 2");
    Channel(Kind::Sink, "monitors", "Monitors");
    ConsoleRig Configured(Settings);
    EXPECT_EQ(Sections(Configured.Strips),
              (std::vector<std::string>{"Outputs:Stage", "Outputs:Monitors", "Applications:Player",
                                        "desk:Desk 1", "desk:Desk 2", "rack:Rack 1"}));

    ConsoleRig Every;
    std::vector<mixer::BackendListener*> Networks;
    for (const std::string Name : {"rack", "desk"})
        Every.Strips.addBackend(
            [&Networks](mixer::BackendListener& Listener) {
                Networks.push_back(&Listener);
                return std::make_unique<SentLevels>(Listener);
            },
            Name);
    const auto Strip = [](const std::string& Network, std::uint64_t Number) {
        mixer::DeviceState Made = Device(Kind::Network, Number, Network, -10);
        Made.description = Network + " " + std::to_string(Number);
        return Made;
    };
    Networks[1]->devicePresent(Strip("desk", 2));
    Networks[0]->devicePresent(Strip("rack", 1));
    Networks[1]->devicePresent(Strip("desk", 1));
    Networks[0]->devicePresent(Strip("rack", 3));
    Every.Server().devicePresent(Device(Kind::Sink, 1, "stage", -10));
    EXPECT_EQ(Sections(Every.Strips),
              (std::vector<std::string>{"Outputs:stage", "rack:rack 1", "rack:rack 3",
                                        "desk:desk 1", "desk:desk 2"}));
}

// A mute goes at once and is not flipped back by a report from before it; an un-mute brings
// the level to silence before the mute lifts, then raises it frame by frame, no faster than
// the profile from the press on, to where it was; a touch stops the rise where it is.
TEST(Console, MuteIsAtOnceAndAnUnmuteRisesFromSilenceToWhereItWas) {
    mixer::Settings Settings;
    mixer::ChannelSettings Stage;
    Stage.target = "Stage";
    Settings.channels = {Stage};
    ConsoleRig Rig(Settings);
    mixer::DeviceState Told = Device(Kind::Sink, 3, "Stage", -12);
    Rig.Server().devicePresent(Told);
    const mixer::Channel& Channel = *Rig.Strips.strip(0).channel;

    Rig.Strips.toggleMute(0);
    EXPECT_EQ(Rig.Sound->Order, std::vector<std::string>{"mute Stage#3"});
    EXPECT_TRUE(Channel.isMuted());
    Rig.Server().devicePresent(Told);  // a report from before the mute was taken
    EXPECT_TRUE(Channel.isMuted());
    Told.muted = true;
    Rig.Server().devicePresent(Told);
    EXPECT_TRUE(Channel.isMuted());
    Told.muted = false;
    Rig.Server().devicePresent(Told);  // lifted elsewhere: shown at once
    EXPECT_FALSE(Channel.isMuted());
    Told.muted = true;
    Rig.Server().devicePresent(Told);  // and muted elsewhere
    EXPECT_TRUE(Channel.isMuted());
    Rig.Sound->Order.clear();
    Rig.Sound->Sent.clear();

    Rig.Strips.toggleMute(0);
    EXPECT_EQ(Rig.Sound->Order, (std::vector<std::string>{"level Stage#3", "unmute Stage#3"}));
    ASSERT_EQ(Rig.Sound->Sent.size(), 1u);
    EXPECT_EQ(Rig.Sound->Sent[0].second, -INFINITY);
    const fader::Law Law = fader::Law::mixingDesk();
    const fader::Profile Profile;
    double Last = -INFINITY;
    for (int Frame = 1; Frame <= 400 && Rig.Strips.strip(0).rise; ++Frame) {
        Rig.Now += 16ms;
        Rig.Strips.nextFrame();
        const double Level = Rig.Sound->Sent.back().second;
        const double Travelled = Law.positionAt(Level);
        // Each frame's set is the travel of the frame that starts then.
        const double Elapsed = (Frame + 1) * 16.0;
        const double Most = (std::min(Elapsed, 1.0 * Profile.slowPhaseMs) * Profile.slowUpRate +
                             std::max(0.0, Elapsed - Profile.slowPhaseMs) * Profile.fastUpRate) /
                            1000;
        EXPECT_LE(Travelled, Most + 1e-9) << "frame " << Frame;
        EXPECT_GE(Level, Last);
        Last = Level;
    }
    EXPECT_FALSE(Rig.Strips.strip(0).rise);
    EXPECT_NEAR(Last, -12, 1e-6);

    // Muted and un-muted again; a touch on the fader during the rise stops it.
    Rig.Strips.toggleMute(0);
    Told.muted = true;
    Told.levelDb = -12;
    Rig.Server().devicePresent(Told);
    Rig.Strips.toggleMute(0);
    Rig.Now += 160ms;
    Rig.Strips.nextFrame();
    Rig.Strips.touchBegan(0);
    const std::size_t Sets = Rig.Sound->Sent.size();
    Rig.Now += 16ms;
    Rig.Strips.nextFrame();
    EXPECT_EQ(Rig.Sound->Sent.size(), Sets);
    EXPECT_LT(Rig.Sound->Sent.back().second, -20);
}

// A falling meter is told pass by pass at the meters' own pace, until it rests, and asks for
// no frame: a frame is for the sets and rises that wait for one. One that stands asks for no
// pass before it falls: a steady sound's meters wake the window for nothing.
TEST(Console, AFallingMeterAsksForMeterPassesUntilItRests) {
    ConsoleRig Rig;
    Rig.Server().devicePresent(Device(Kind::Sink, 1, "Stage", -20));
    Rig.View.FramesWanted = 0;
    Rig.View.Changed.clear();
    Rig.Server().devicePeak("Stage#1", -12);
    EXPECT_EQ(Rig.View.Changed, std::vector<int>{0});
    EXPECT_EQ(Rig.View.MeterPassesWanted, 1);
    EXPECT_EQ(Rig.View.MeterPassAfter, 60ms);  // its stand
    int Passes = 0;
    for (; Rig.View.MeterPassesWanted > 0 && Passes < 1000; ++Passes) {
        Rig.View.MeterPassesWanted = 0;
        Rig.Now += std::max<std::chrono::steady_clock::duration>(40ms, Rig.View.MeterPassAfter);
        Rig.Strips.nextMeterPass();
    }
    EXPECT_EQ(Rig.Strips.meterLevel(0), mixer::PeakMeter::Floor);
    // Standing 60 ms, then falling at 20 dB/s down to the floor, -90, under the peak held 1.5 s
    // at -12 that falls on after it: 5.4 s in all, a pass each 40 ms.
    EXPECT_GE(Passes, 132);
    EXPECT_LE(Passes, 138);
    EXPECT_EQ(Rig.View.FramesWanted, 0);
}

TEST(Console, ARowThatIsNoStripsIsNothing) {
    ConsoleRig Rig;
    Rig.Server().devicePresent(Device(Kind::Sink, 1, "Stage", -20));
    for (const int Row : {-1, 1, 1 << 30}) {
        Rig.Strips.touchBegan(Row);
        Rig.Strips.moved(Row, 0);
        Rig.Strips.touchEnded(Row);
        Rig.Strips.toggleMute(Row);
    }
    EXPECT_TRUE(Rig.Sound->Order.empty());
}

}  // namespace
