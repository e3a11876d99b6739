// The mixer's strips as the window sees them, driven through the listener interface a backend
// speaks: their order, configured channels waiting for their device, a lost connection that
// keeps the strips, and what is sent back to the backend.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StripModel.h"
#include "StripProfile.h"

namespace {

// What the model asked a backend to set, and the listener the backend tells.
class SentLevels final : public mixer::Backend {
  public:
    // The listener is kept by reference and belongs to the model, which hands it to the factory in
    // ModelRig::Add.
    explicit SentLevels(mixer::BackendListener& Told) : Listener(Told) {}
    void start() override { Started = true; }
    // Calls are kept in order and never answered with a new device state, as a real server might
    // do. What the model shows after a fader moves is therefore its own doing.
    void setLevel(const std::string& key, double levelDb) override {
        Sent.emplace_back(key, levelDb);
    }
    void setMuted(const std::string& key, bool muted) override { Mutes.emplace_back(key, muted); }
    void setMetered(const std::string& key, bool metered) override {
        Metered.emplace_back(key, metered);
    }
    // Tests speak through this as the backend would: what they call here reaches the model as news
    // from this one backend.
    mixer::BackendListener& Listener;
    std::vector<std::pair<std::string, bool>> Mutes;
    std::vector<std::pair<std::string, bool>> Metered;
    std::vector<std::pair<std::string, double>> Sent;
    bool Started = false;
};

// Kind and order are both read from the key: "sink:40" is a sink of order 40, and a key without
// the "sink:" prefix becomes a stream. What follows the colon must start with a number, or stoull
// throws, so a network device such as "osc:desk/2" cannot be made here and is filled in by hand.
mixer::DeviceState Device(const std::string& Key, const std::string& Name, double Level) {
    mixer::DeviceState State;
    State.key = Key;
    State.kind = Key.rfind("sink:", 0) == 0 ? mixer::ChannelSettings::Kind::Sink
                                            : mixer::ChannelSettings::Kind::Stream;
    State.name = State.description = Name;
    State.order = std::stoull(Key.substr(Key.find(':') + 1));
    State.levelDb = Level;
    return State;
}

// A model with one backend that is already connected, so that a test can start with devices. The
// constructor's body runs after the tester is attached, so the tester watches from the first
// backend on. start() is not called here; a test that needs it calls it.
struct ModelRig {
    explicit ModelRig(mixer::Settings Settings = {}) : Strips(std::move(Settings)) {
        Sound = &Add();
        Server().connectionChanged(true, "");
    }
    // The empty name stands for the sound server; a network device's backend is added under the
    // name that its channels give as their target.
    SentLevels& Add(const std::string& Network = {}) {
        // Filled in by the factory through a reference to this local, so addBackend must call the
        // factory before it returns; otherwise the return below would dereference null.
        SentLevels* Made = nullptr;
        Strips.addBackend(
            [&Made](mixer::BackendListener& Listener) {
                auto Backend = std::make_unique<SentLevels>(Listener);
                // Taken before ownership passes to the model. The pointer stays usable as long as
                // the model keeps the backend, so the rig must outlive the references that Add
                // returns.
                Made = Backend.get();
                return Backend;
            },
            Network);
        return *Made;
    }
    mixer::BackendListener& Server() const { return Sound->Listener; }
    std::vector<std::string> Labels() const {
        std::vector<std::string> Shown;
        for (int Row = 0; Row < Strips.rowCount(); ++Row)
            Shown.push_back(
                Strips.data(Strips.index(Row), mixer::StripModel::Label).toString().toStdString());
        return Shown;
    }
    QVariant At(int Row, int Role) const { return Strips.data(Strips.index(Row), Role); }

    // Must stand before the tester, which takes its address: members are built in order of
    // declaration and destroyed in reverse, so the tester never sees a model that is gone. The
    // tester is set to Fatal, so a broken model rule ends the test program and not just one test.
    mixer::StripModel Strips;
    // Checks every change of rows and data the model tells, as Qt's views rely on it.
    QAbstractItemModelTester Tester{&Strips, QAbstractItemModelTester::FailureReportingMode::Fatal};
    SentLevels* Sound = nullptr;
};

// Devices arrive mixed up on purpose. Sinks come first, ordered 31 then 40, and streams follow,
// ordered 5 then 7, whatever the order of arrival.
TEST(StripModel, EveryDeviceInOrderSinksFirstAndStreamsComeAndGo) {
    ModelRig Rig;
    Rig.Server().devicePresent(Device("stream:7", "mpv", -10));
    Rig.Server().devicePresent(Device("sink:40", "Stage", -20));
    Rig.Server().devicePresent(Device("sink:31", "Monitors", -30));
    Rig.Server().devicePresent(Device("stream:5", "paplay", 0));
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Monitors", "Stage", "paplay", "mpv"}));
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Level).toDouble(), -20);
    Rig.Server().deviceGone("stream:5");
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Monitors", "Stage", "mpv"}));
    // Listing devices must not set their levels: the model shows what the server has and sends
    // nothing back here.
    EXPECT_TRUE(Rig.Sound->Sent.empty());
}

// Markup stays as it is, since it shows as itself; the line break and the escape byte become
// visible text. The status passes through the same treatment, so "\r\n" cannot split it.
TEST(StripModel, NamesFromOutsideAreShownAsPrintableTextAndSoIsWhatTheBackendSays) {
    ModelRig Rig;
    Rig.Server().devicePresent(Device("stream:1", "<b>x</b>\nnext\x1b[2J", 0));
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"<b>x</b>\\x0anext\\x1b[2J"}));
    Rig.Server().connectionChanged(false, "gone\r\nagain");
    EXPECT_EQ(Rig.Strips.status().toStdString(), "gone\\x0d\\x0aagain");
}

TEST(StripModel, BeyondTheMostStripsDevicesAreCountedAndTakeThePlacesThatOthersLeave) {
    ModelRig Rig;
    QSignalSpy Counted(&Rig.Strips, &mixer::StripModel::hiddenCountChanged);
    // The literal numbers further down, such as stream 258, hold for a limit of 256 and need
    // changing with it.
    const int Most = static_cast<int>(mixer::MostChannels);
    // With 256 places, streams 1 to 256 get strips and 257 to 260 are counted as hidden.
    for (int Index = 1; Index <= Most + 4; ++Index)
        Rig.Server().devicePresent(
            Device("stream:" + std::to_string(Index), "s" + std::to_string(Index), -10));
    EXPECT_EQ(Rig.Strips.rowCount(), Most);
    EXPECT_EQ(Rig.Strips.hiddenCount(), 4);
    Rig.Server().devicePresent(Device("stream:258", "s258", -3));  // a hidden one changes
    EXPECT_EQ(Rig.Strips.hiddenCount(), 4);

    // The freed place goes to the first hidden device, 257, which joins at the end because of its
    // order. Hidden are now 258, 259 and 260.
    Rig.Server().deviceGone("stream:1");
    EXPECT_EQ(Rig.Strips.rowCount(), Most);
    EXPECT_EQ(Rig.Strips.hiddenCount(), 3);
    EXPECT_EQ(Rig.Labels().back(), "s" + std::to_string(Most + 1));
    // A hidden device that goes lowers the count without touching a row, and it must not be given
    // a place later: the next one to move up is 259, not 258.
    Rig.Server().deviceGone("stream:258");
    EXPECT_EQ(Rig.Strips.hiddenCount(), 2);
    Rig.Server().deviceGone("stream:2");
    EXPECT_EQ(Rig.Labels().back(), "s259");  // with the level it last told
    EXPECT_EQ(Rig.At(Most - 1, mixer::StripModel::Level).toDouble(), -10);

    // Hidden devices have no strip to keep, so the last one, 260, is forgotten when the connection
    // is lost.
    Rig.Server().connectionChanged(false, "gone");
    EXPECT_EQ(Rig.Strips.hiddenCount(), 0);
    // Four while 257 to 260 are counted in, then one each for 257 moving up, 258 going, 259 moving
    // up and 260 being dropped. The change of level of the hidden 258 must add none.
    EXPECT_EQ(Counted.count(), 8);  // once for each device counted in or out
    EXPECT_TRUE(Rig.Sound->Sent.empty());
}

// Once channels are configured, they decide the rows: a strip stands before its device is there
// and stays after it has gone, and a device that matches no channel gets none.
TEST(StripModel, ConfiguredChannelsStandSectionBySectionAndWaitForTheirDevice) {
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
    // The vector holds copies, so the profile is changed in the vector; a change to Music at this
    // point would not reach the model.
    Settings.channels[0].profile.holdOffMs = 200;
    Settings.channels[0].profile.downRate = 8;
    ModelRig Rig(Settings);
    // The outputs first, then the applications.
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Stage left", "Music"}));
    EXPECT_EQ(Rig.At(0, mixer::StripModel::Section).toString(), "Outputs");
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Section).toString(), "Applications");
    const auto Profile = Rig.At(1, mixer::StripModel::Profile).value<mixer::StripProfile>();
    EXPECT_EQ(Profile.holdOff, 200);
    EXPECT_EQ(Profile.downRate, 8);
    // Stage's profile was left alone, so it must equal the converted default: the values set for
    // Music may not leak into its neighbour.
    EXPECT_EQ(Rig.At(0, mixer::StripModel::Profile).value<mixer::StripProfile>(),
              mixer::StripProfile::Of(fader::Profile{}));
    EXPECT_FALSE(Rig.At(1, mixer::StripModel::Available).toBool());
    Rig.Server().devicePresent(Device("sink:9", "other", -3));  // not configured: no strip
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    // This arrival matches the channel by its name, "alsa_output.stage", and not by its key. It
    // comes in at 0 dB over a guarded ceiling of -6, which is what causes the one level sent
    // below.
    Rig.Server().devicePresent(Device("sink:12", "alsa_output.stage", 0));
    EXPECT_TRUE(Rig.At(0, mixer::StripModel::Available).toBool());
    // The application's strip counts its streams; a sink's counts none.
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Streams).toInt(), 0);
    Rig.Server().devicePresent(Device("stream:4", "mpv", -10));
    // A second stream of the same name joins the strip that is there instead of making a row of
    // its own.
    Rig.Server().devicePresent(Device("stream:5", "mpv", -10));
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Streams).toInt(), 2);
    EXPECT_EQ(Rig.At(0, mixer::StripModel::Streams).toInt(), 0);
    // Above its ceiling, and guarded: brought down at once, the one set of its own.
    ASSERT_EQ(Rig.Sound->Sent.size(), 1u);
    EXPECT_EQ(Rig.Sound->Sent[0], std::make_pair(std::string("sink:12"), -6.0));
    // Without configuration this row would go, as streams do in the first test; here it becomes
    // unavailable.
    Rig.Server().deviceGone("sink:12");
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    EXPECT_FALSE(Rig.At(0, mixer::StripModel::Available).toBool());
}

TEST(StripModel, ALostConnectionKeepsTheStripsUntilTheServerHasListedItsDevicesAgain) {
    ModelRig Rig;
    Rig.Server().devicePresent(Device("sink:1", "Stage", -20));
    Rig.Server().devicePresent(Device("stream:3", "mpv", -10));
    Rig.Server().connectionChanged(false, "The sound server went away");
    EXPECT_EQ(Rig.Strips.rowCount(), 2);
    EXPECT_FALSE(Rig.At(0, mixer::StripModel::Available).toBool());
    EXPECT_EQ(Rig.Strips.status(), "The sound server went away");
    // Back, under new numbers: the same strips show them, and the stream that did not come
    // back goes once the server has told everything it has.
    Rig.Server().connectionChanged(true, "");
    // The key has changed from sink:1 to sink:8, so the strip can be found again just by its name.
    // Were it matched by key, a second "Stage" would appear.
    Rig.Server().devicePresent(Device("sink:8", "Stage", -20));
    // Until this call the model cannot tell a device that is gone from one not yet listed, so
    // mpv's strip may be dropped only now.
    Rig.Server().devicesListed();
    EXPECT_EQ(Rig.Labels(), (std::vector<std::string>{"Stage"}));
    EXPECT_TRUE(Rig.At(0, mixer::StripModel::Available).toBool());
    EXPECT_TRUE(Rig.Sound->Sent.empty());
}

TEST(StripModel, AFadersStepIsSentToItsDeviceAndNotPastTheCeiling) {
    ModelRig Rig;
    Rig.Server().devicePresent(Device("sink:1", "Stage", -20));
    Rig.Strips.touchBegan(0);
    Rig.Strips.moved(0, -19.5);
    // No ceiling is configured, so the default of 0 dB applies and the 3 asked for is sent as 0.
    Rig.Strips.moved(0, 3);
    Rig.Strips.touchEnded(0);
    EXPECT_EQ(Rig.Sound->Sent,
              (std::vector<std::pair<std::string, double>>{{"sink:1", -19.5}, {"sink:1", 0}}));
    // A row out of range is ignored: nothing is sent and nothing fails.
    Rig.Strips.moved(7, -1);  // no such strip
    EXPECT_EQ(Rig.Sound->Sent.size(), 2u);
}

// A client that sets a level a hundred times in a row: the window hears of it once, at the
// next frame, by the roles that changed, and reads the newest level whenever it asks.
TEST(StripModel, ChangesAreToldOnceAFrameByTheirRoles) {
    ModelRig Rig;
    Rig.Server().devicePresent(Device("sink:3", "Stage", -20));
    QSignalSpy Shown(&Rig.Strips, &QAbstractItemModel::dataChanged);
    // Lets the change left over from the device's arrival be told first. Without this wait and the
    // clear after it, that signal would be counted with those of the loop.
    ASSERT_TRUE(Shown.wait(5000));
    Shown.clear();
    for (int Set = 0; Set < 100; ++Set)
        Rig.Server().devicePresent(Device("sink:3", "Stage", -30 + Set * 0.1));
    // The last pass has Set at 99: -30 + 9.9 = -20.1. The model already answers with it although
    // no signal has gone out, since the event loop has not run since the loop began.
    EXPECT_NEAR(Rig.At(0, mixer::StripModel::Level).toDouble(), -20.1, 1e-9);
    EXPECT_EQ(Shown.count(), 0);
    ASSERT_TRUE(Shown.wait(5000));
    ASSERT_EQ(Shown.count(), 1);
    // The third argument of dataChanged is the list of roles.
    const auto Roles = Shown.at(0).at(2).value<QList<int>>();
    EXPECT_TRUE(Roles.contains(mixer::StripModel::Level));
    // A device's report covers its whole state, so Muted is named although just the level
    // differed; the ceiling is no part of that state and must stay out.
    EXPECT_TRUE(Roles.contains(mixer::StripModel::Muted));
    EXPECT_FALSE(Roles.contains(mixer::StripModel::Ceiling));
    // A fader's step changes the level alone.
    Rig.Strips.touchBegan(0);
    Rig.Strips.moved(0, -21);
    ASSERT_TRUE(Shown.wait(5000));
    // The spy was not cleared after the first signal, so this is the second. The list must match
    // exactly: a step of the fader may not make a view read other roles again.
    EXPECT_EQ(Shown.at(1).at(2).value<QList<int>>(), QList<int>{mixer::StripModel::Level});
}

TEST(StripModel, ANetworkDeviceThatDoesNotAnswerTakesOnlyItsOwnStrips) {
    mixer::Settings Settings;
    mixer::ChannelSettings Stage;
    Stage.target = "alsa_output.stage";
    mixer::ChannelSettings Vocal;
    Vocal.label = "Vocal";
    Vocal.kind = mixer::ChannelSettings::Kind::Network;
    Vocal.target = "desk";
    Vocal.strip = 2;
    // A copy, so it is also strip 2 of a network device: the two channels differ in their label
    // and in the device they name, and the model must tell them apart by the device.
    mixer::ChannelSettings Other = Vocal;
    Other.label = "Other desk";
    Other.target = "booth";
    Settings.channels = {Stage, Vocal, Other};
    ModelRig Rig(Settings);
    SentLevels& Desk = Rig.Add("desk");
    SentLevels& Booth = Rig.Add("booth");
    Rig.Strips.start();
    EXPECT_TRUE(Rig.Sound->Started && Desk.Started && Booth.Started);
    Desk.Listener.connectionChanged(false, "Asking desk for its levels");
    Booth.Listener.connectionChanged(false, "Asking booth for its levels");
    // The sound server is connected, yet one backend that is not makes the whole count as not
    // connected. The status joins the words of those waiting, a line each, in the order they were
    // added.
    EXPECT_FALSE(Rig.Strips.isConnected());
    EXPECT_EQ(Rig.Strips.status(), "Asking desk for its levels\nAsking booth for its levels");

    Rig.Server().devicePresent(Device("sink:4", "alsa_output.stage", -20));
    Desk.Listener.connectionChanged(true, "");
    mixer::DeviceState Strip2;
    Strip2.key = "osc:desk/2";
    Strip2.kind = mixer::ChannelSettings::Kind::Network;
    Strip2.name = "desk";
    Strip2.strip = 2;
    Strip2.levelDb = -12;
    Desk.Listener.devicePresent(Strip2);
    // Belongs to the right device but to no configured channel, so matching by name alone would
    // wrongly put it on Vocal's row.
    mixer::DeviceState Strip3 = Strip2;  // the same device's, on no strip
    Strip3.key = "osc:desk/3";
    Strip3.strip = 3;
    Desk.Listener.devicePresent(Strip3);
    EXPECT_EQ(Rig.Strips.rowCount(), 3);
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Level).toDouble(), -12);
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Absence).toString(), "");
    EXPECT_EQ(Rig.At(2, mixer::StripModel::Absence).toString(), "offline");
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Kind).toString(), "network");

    // A row leads to the backend that owns its device: row 1 reaches the desk and row 0 the sound
    // server, and neither sees the other's level.
    Rig.Strips.moved(1, -11);
    Rig.Strips.moved(0, -19);
    EXPECT_EQ(Desk.Sent, (std::vector<std::pair<std::string, double>>{{"osc:desk/2", -11}}));
    EXPECT_EQ(Rig.Sound->Sent, (std::vector<std::pair<std::string, double>>{{"sink:4", -19}}));

    Desk.Listener.connectionChanged(false, "desk does not answer");
    EXPECT_TRUE(Rig.At(0, mixer::StripModel::Available).toBool());
    EXPECT_FALSE(Rig.At(1, mixer::StripModel::Available).toBool());
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Absence).toString(), "offline");
    Rig.Strips.moved(1, -5);  // nothing goes to a device that is away
    EXPECT_EQ(Desk.Sent.size(), 1u);
    Desk.Listener.connectionChanged(true, "");
    Strip2.levelDb = -30;
    // A restored connection is followed by the device telling its state anew. The strip takes the
    // level told, -30, and the -5 moved while it was away is not sent afterwards.
    Desk.Listener.devicePresent(Strip2);
    EXPECT_TRUE(Rig.At(1, mixer::StripModel::Available).toBool());
    EXPECT_EQ(Rig.At(1, mixer::StripModel::Level).toDouble(), -30);
    // The desk's words went with its reconnection; what is left is the booth, which still has not
    // answered.
    EXPECT_EQ(Rig.Strips.status(), "Asking booth for its levels");
}

}  // namespace
