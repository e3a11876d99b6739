// The two ways of naming a channel's gain and mute on the wire: what is sent for a level or a
// mute, and what a message from the device says, checked before it reaches a strip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StripScheme.h"
#include "TemplateScheme.h"

namespace {

using mixer::osc::Message;
using mixer::osc::Reading;

// A console with numbered channel paths and no mute path, the base of the template tests. Channel
// 3 has its fader at /ch/03/mix/fader.
mixer::DeviceSettings Console() {
    mixer::DeviceSettings Device;
    Device.name = "console";
    Device.scheme = mixer::DeviceSettings::Scheme::Template;
    Device.fader.before = "/ch/";
    // A least width, not a fixed one: 1 is written 01, while 120 keeps its three digits.
    Device.fader.digits = 2;
    Device.fader.after = "/mix/fader";
    // Pairs of position and decibels, with silence at the bottom. The positions are exact in
    // binary, so the tests can compare the floats sent for these points without a tolerance.
    Device.law = fader::Law({{0, -INFINITY}, {0.25, -30}, {0.5, -10}, {0.75, 0}, {1, 10}});
    Device.subscribe = "/xremote";
    return Device;
}

// A console whose channels' "on" switch, 1 for sounding, is their mute.
mixer::DeviceSettings ConsoleWithMute() {
    mixer::DeviceSettings Device = Console();
    // The order here is the text before the number, the text after it, then the digits.
    Device.mute = mixer::ChannelPath{"/ch/", "/mix/on", 2};
    // The value on the wire that means muted, so 0 fits a switch that is 1 while the channel
    // sounds.
    Device.muteValue = 0;
    return Device;
}

TEST(StripScheme, AsksForFeedbackOfEveryStripAndSetsGainsInDecibels) {
    const mixer::osc::StripScheme Scheme;
    // Feedback of the buttons, mutes among them, of the gains, and of the meters in dB.
    EXPECT_EQ(Scheme.ask({1, 2}), (std::vector<Message>{{"/set_surface",
                                                         {std::int32_t{0}, std::int32_t{15},
                                                          std::int32_t{131}, std::int32_t{0}}}}));
    // The strip number comes first, then 1 for muted or 0 for sounding, both as integers.
    EXPECT_EQ(Scheme.mute(3, true), (Message{"/strip/mute", {std::int32_t{3}, std::int32_t{1}}}));
    EXPECT_EQ(Scheme.mute(3, false), (Message{"/strip/mute", {std::int32_t{3}, std::int32_t{0}}}));
    // Renewing for strips 4 and 7 sends one query, for the first strip only. The query is the
    // gain's own address with the strip number and no level.
    EXPECT_EQ(Scheme.renew({4, 7}), (std::vector<Message>{{"/strip/gain", {std::int32_t{4}}}}));
    // The level goes out as a 32-bit float although it is given as a double; -6.5 is exact in
    // both.
    EXPECT_EQ(Scheme.set(3, -6.5), (Message{"/strip/gain", {std::int32_t{3}, -6.5f}}));
    // Silence is the quietest gain the device takes.
    EXPECT_EQ(Scheme.set(3, -INFINITY), (Message{"/strip/gain", {std::int32_t{3}, -193.0f}}));
}

TEST(TemplateScheme, SubscribesAsksEachChannelAndSetsPositionsOnTheConsolesLaw) {
    const mixer::osc::TemplateScheme Scheme(Console());
    // The subscription comes first, then one message per channel. A fader path without arguments
    // asks for the value instead of setting it.
    EXPECT_EQ(Scheme.ask({1, 12}),
              (std::vector<Message>{
                  {"/xremote", {}}, {"/ch/01/mix/fader", {}}, {"/ch/12/mix/fader", {}}}));
    // Unlike the strip scheme, renewing repeats the whole request.
    EXPECT_EQ(Scheme.renew({1}), Scheme.ask({1}));
    // The law is read backwards here: -10 dB is the point at position 0.5, and 0 dB the one at
    // 0.75.
    EXPECT_EQ(Scheme.set(1, -10), (Message{"/ch/01/mix/fader", {0.5f}}));
    EXPECT_EQ(Scheme.set(120, 0), (Message{"/ch/120/mix/fader", {0.75f}}));
    // A level above the law's top of 10 dB is held at position 1, so nothing beyond the fader's
    // travel is sent.
    EXPECT_EQ(Scheme.set(2, 30), (Message{"/ch/02/mix/fader", {1.0f}}));
    EXPECT_EQ(Scheme.set(2, -INFINITY), (Message{"/ch/02/mix/fader", {0.0f}}));
    EXPECT_EQ(Scheme.mute(1, true), std::nullopt);  // no mute path: no mute
}

TEST(TemplateScheme, AsksForAndSetsTheMuteByTheValueThatMeansMuted) {
    const mixer::osc::TemplateScheme Scheme(ConsoleWithMute());
    // With a mute path set, each request for a channel's fader is followed by one for its switch.
    EXPECT_EQ(
        Scheme.ask({1}),
        (std::vector<Message>{{"/xremote", {}}, {"/ch/01/mix/fader", {}}, {"/ch/01/mix/on", {}}}));
    // Muting sends muteValue, here 0, and unmuting sends the other of 0 and 1.
    EXPECT_EQ(Scheme.mute(1, true), (Message{"/ch/01/mix/on", {std::int32_t{0}}}));
    EXPECT_EQ(Scheme.mute(1, false), (Message{"/ch/01/mix/on", {std::int32_t{1}}}));
    // The other sense: 1 means muted.
    mixer::DeviceSettings Plain = ConsoleWithMute();
    // With the sense turned round, sending and reading must both follow it, so the two directions
    // are checked on the same scheme.
    Plain.muteValue = 1;
    const mixer::osc::TemplateScheme Muting(Plain);
    EXPECT_EQ(Muting.mute(1, true), (Message{"/ch/01/mix/on", {std::int32_t{1}}}));
    EXPECT_TRUE(Muting.read({"/ch/01/mix/on", {std::int32_t{1}}}).muted);
    EXPECT_FALSE(Muting.read({"/ch/01/mix/on", {std::int32_t{0}}}).muted);
}

// One received message and the reading expected of it. Which fields count depends on Kind: Level
// for levels and meters, Muted for mutes, and Strip for everything but unrelated messages. The
// rest are only placeholders in the tables.
struct ReadCase {
    std::string Name;
    Message Received;
    Reading::Kind Kind;
    int Strip;
    double Level;
    bool Muted = false;
};

// Empty classes, one per table: GoogleTest ties parameters to a fixture, so each table runs only
// against its own scheme and settings.
class StripReadings : public testing::TestWithParam<ReadCase> {};
class TemplateReadings : public testing::TestWithParam<ReadCase> {};
class TemplateMuteReadings : public testing::TestWithParam<ReadCase> {};

// Branches on the expected kind, not on the one read, so a wrong kind still has its other fields
// compared with what the case asks for.
void Check(const Reading& Read, const ReadCase& Case) {
    EXPECT_EQ(Read.kind, Case.Kind);
    // An unrelated message concerns no strip, so its other fields carry no promise.
    if (Case.Kind == Reading::Kind::Unrelated) return;
    EXPECT_EQ(Read.strip, Case.Strip);
    if (Case.Kind == Reading::Kind::Level || Case.Kind == Reading::Kind::Meter) {
        // Equal infinities pass this comparison, which the cases of silence rely on.
        EXPECT_DOUBLE_EQ(Read.levelDb, Case.Level);
    } else if (Case.Kind == Reading::Kind::Mute) {
        EXPECT_EQ(Read.muted, Case.Muted);
    } else {
        // A malformed message must come with words saying why; the wording itself is left open.
        EXPECT_FALSE(Read.why.empty());
    }
}

TEST_P(StripReadings, AreCheckedBeforeAFaderSeesThem) {
    // The scheme is built afresh for each case, so no case can depend on one before it.
    Check(mixer::osc::StripScheme().read(GetParam().Received), GetParam());
}

TEST_P(TemplateReadings, AreCheckedBeforeAFaderSeesThem) {
    Check(mixer::osc::TemplateScheme(Console()).read(GetParam().Received), GetParam());
}

TEST_P(TemplateMuteReadings, AreCheckedBeforeAStripSeesThem) {
    // Uses the console with a mute path; the table also holds a fader message, to show that adding
    // the mute leaves levels readable.
    Check(mixer::osc::TemplateScheme(ConsoleWithMute()).read(GetParam().Received), GetParam());
}

// Floats, so that the bad values arrive in the same argument type as ordinary levels.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinite = std::numeric_limits<float>::infinity();
using Kind = Reading::Kind;

// Gains may be float or double. One of -200 is taken as it stands, while -500, 40 and anything not
// finite are malformed. A meter at -193 reads as minus infinity, unlike a gain. A malformed case
// names strip 2 where the number could be read and only the value was bad, and strip 0 where the
// arguments had the wrong type or count. A lone float is the exception: it is unrelated, not
// malformed.
const ReadCase StripCases[] = {
    {"Gain", {"/strip/gain", {std::int32_t{2}, -12.5f}}, Kind::Level, 2, -12.5},
    {"GainAsDouble", {"/strip/gain", {std::int32_t{2}, 3.0}}, Kind::Level, 2, 3},
    {"Silence", {"/strip/gain", {std::int32_t{1}, -200.0f}}, Kind::Level, 1, -200},
    {"OtherControl", {"/strip/fader", {std::int32_t{2}, 0.5f}}, Kind::Unrelated, 0, 0},
    {"AnswerWithoutStrip", {"/strip/gain", {-11.0f}}, Kind::Unrelated, 0, 0},
    {"NaN", {"/strip/gain", {std::int32_t{2}, NaN}}, Kind::Malformed, 2, 0},
    {"Infinite", {"/strip/gain", {std::int32_t{2}, Infinite}}, Kind::Malformed, 2, 0},
    {"MinusInfinite", {"/strip/gain", {std::int32_t{2}, -Infinite}}, Kind::Malformed, 2, 0},
    {"TooLoud", {"/strip/gain", {std::int32_t{2}, 40.0f}}, Kind::Malformed, 2, 0},
    {"TooQuiet", {"/strip/gain", {std::int32_t{2}, -500.0f}}, Kind::Malformed, 2, 0},
    {"LevelAsText", {"/strip/gain", {std::int32_t{2}, std::string("-6")}}, Kind::Malformed, 0, 0},
    {"StripAsFloat", {"/strip/gain", {2.0f, -6.0f}}, Kind::Malformed, 0, 0},
    {"NoArguments", {"/strip/gain", {}}, Kind::Malformed, 0, 0},
    {"ThreeArguments", {"/strip/gain", {std::int32_t{2}, -6.0f, -6.0f}}, Kind::Malformed, 0, 0},
    {"Muted", {"/strip/mute", {std::int32_t{2}, std::int32_t{1}}}, Kind::Mute, 2, 0, true},
    {"Sounding", {"/strip/mute", {std::int32_t{2}, 0.0f}}, Kind::Mute, 2, 0, false},
    {"MuteOfTwo", {"/strip/mute", {std::int32_t{2}, std::int32_t{2}}}, Kind::Malformed, 2, 0},
    {"MuteWithoutStrip", {"/strip/mute", {std::int32_t{1}}}, Kind::Malformed, 0, 0},
    {"Meter", {"/strip/meter", {std::int32_t{2}, -18.5f}}, Kind::Meter, 2, -18.5},
    {"MeterAtSilence", {"/strip/meter", {std::int32_t{2}, -193.0f}}, Kind::Meter, 2, -INFINITY},
    {"MeterNaN", {"/strip/meter", {std::int32_t{2}, NaN}}, Kind::Malformed, 2, 0},
    {"MeterTooLoud", {"/strip/meter", {std::int32_t{2}, 30.0f}}, Kind::Malformed, 2, 0},
};
// The name function puts each row's Name into the test's name, so names must be unique within a
// table and hold only letters, digits and underscores. Two tables may share one, as with NaN.
INSTANTIATE_TEST_SUITE_P(, StripReadings, testing::ValuesIn(StripCases),
                         [](const auto& Info) { return Info.param.Name; });

// A path that does not fit the pattern is unrelated; a fitting path with a bad argument is
// malformed and still names strip 3, since the number comes from the path. The number needs at
// least two digits and no sign, must not be zero and has to fit an int: 100 is read, while 3, +3,
// 00 and 99999999999 are not. Positions outside 0 to 1 are refused, not clamped as they are when
// sending.
const ReadCase TemplateCases[] = {
    {"Position", {"/ch/03/mix/fader", {0.5f}}, Kind::Level, 3, -10},
    {"Bottom", {"/ch/03/mix/fader", {0.0f}}, Kind::Level, 3, -INFINITY},
    {"Top", {"/ch/03/mix/fader", {1.0}}, Kind::Level, 3, 10},
    {"WideNumber", {"/ch/100/mix/fader", {0.75f}}, Kind::Level, 100, 0},
    {"OtherPath", {"/ch/03/mix/on", {std::int32_t{1}}}, Kind::Unrelated, 0, 0},
    {"NumberNotPadded", {"/ch/3/mix/fader", {0.5f}}, Kind::Unrelated, 0, 0},
    {"NumberSigned", {"/ch/+3/mix/fader", {0.5f}}, Kind::Unrelated, 0, 0},
    {"NumberZero", {"/ch/00/mix/fader", {0.5f}}, Kind::Unrelated, 0, 0},
    {"NumberMissing", {"/ch//mix/fader", {0.5f}}, Kind::Unrelated, 0, 0},
    {"NumberHuge", {"/ch/99999999999/mix/fader", {0.5f}}, Kind::Unrelated, 0, 0},
    {"AboveTheTop", {"/ch/03/mix/fader", {1.5f}}, Kind::Malformed, 3, 0},
    {"BelowTheBottom", {"/ch/03/mix/fader", {-0.1f}}, Kind::Malformed, 3, 0},
    {"NaN", {"/ch/03/mix/fader", {NaN}}, Kind::Malformed, 3, 0},
    {"Infinite", {"/ch/03/mix/fader", {Infinite}}, Kind::Malformed, 3, 0},
    {"Text", {"/ch/03/mix/fader", {std::string("0.5")}}, Kind::Malformed, 3, 0},
    {"TwoNumbers", {"/ch/03/mix/fader", {0.5f, 0.5f}}, Kind::Malformed, 3, 0},
};
// ValuesIn takes the whole array, so a row added to the table becomes a test without any change
// here.
INSTANTIATE_TEST_SUITE_P(, TemplateReadings, testing::ValuesIn(TemplateCases),
                         [](const auto& Info) { return Info.param.Name; });

// "on" is 1 for sounding on this console: 0 means muted.
const ReadCase TemplateMuteCases[] = {
    {"On", {"/ch/03/mix/on", {std::int32_t{1}}}, Kind::Mute, 3, 0, false},
    {"Off", {"/ch/03/mix/on", {0.0f}}, Kind::Mute, 3, 0, true},
    {"Half", {"/ch/03/mix/on", {0.5f}}, Kind::Malformed, 3, 0},
    {"Nothing", {"/ch/03/mix/on", {}}, Kind::Malformed, 3, 0},
    {"NumberNotPadded", {"/ch/3/mix/on", {std::int32_t{1}}}, Kind::Unrelated, 0, 0},
    {"StillTheFader", {"/ch/03/mix/fader", {0.5f}}, Kind::Level, 3, -10},
};
// In these rows a float 0 counts the same as an integer 0, but 0.5 is neither state and is
// malformed. An empty message, which is a question when sent, is malformed when received.
INSTANTIATE_TEST_SUITE_P(, TemplateMuteReadings, testing::ValuesIn(TemplateMuteCases),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
