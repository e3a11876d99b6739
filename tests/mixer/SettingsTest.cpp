// The mixer's settings file: what it sets, and one line naming the file, the line, the column
// and the key for each kind of fault.
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "SettingsFile.h"
#include "fader/Motion.h"
#include "mixer/Settings.h"
#include "mixer/SettingsReader.h"

namespace {

// Covers the layering of settings: a key in a channel wins over the same key in [defaults], and a
// key the channel leaves out comes from there. Both tables are needed, since one overrides the
// ceiling and the other the guard.
TEST(Settings, ChannelsTakeTheDefaultsAndTheirOwnKeys) {
    // The strings join into one file of 15 lines, and the blank ones count. Adding or removing a
    // line above the first sink changes the line number expected for its origin.
    const SettingsFile File(
        "[defaults]\nceiling = -3.0\nguard = true\nslow_up_rate = 0.2\nhold_off = 200\n\n"
        "[[channel]]\nlabel = \"Stage left\"\nsink = \"alsa_output.stage\"\nceiling = -6\n\n"
        "[[channel]]\nlabel = \"Music\"\nstream = \"mpv\"\nguard = false\n");
    const auto Read = mixer::ReadSettings(File.Path, true, {});
    // The result holds either the settings or an error text. The text streamed here is fetched
    // only when the assertion fails, so std::get does not throw on a good read.
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    // A reference into Read, which must therefore stay alive for the rest of the test.
    const auto& Settings = std::get<mixer::Settings>(Read);
    // ASSERT rather than EXPECT, because the indexing below would be undefined with fewer than two
    // channels.
    ASSERT_EQ(Settings.channels.size(), 2u);
    const mixer::ChannelSettings& Stage = Settings.channels[0];
    EXPECT_EQ(Stage.label, "Stage left");
    EXPECT_EQ(Stage.kind, mixer::ChannelSettings::Kind::Sink);
    EXPECT_EQ(Stage.target, "alsa_output.stage");
    EXPECT_EQ(Stage.origin, File.Path + ":9: channel.sink");
    EXPECT_EQ(Stage.ceiling, -6);
    EXPECT_TRUE(Stage.guard);
    // Exact comparison of doubles works here because both sides come from the same decimal 0.2
    // with no arithmetic expected between them.
    EXPECT_EQ(Stage.profile.slowUpRate, 0.2);
    EXPECT_EQ(Stage.profile.holdOffMs, 200u);
    const mixer::ChannelSettings& Music = Settings.channels[1];
    EXPECT_EQ(Music.kind, mixer::ChannelSettings::Kind::Stream);
    // Music gives no ceiling, so it gets the -3.0 of [defaults], while its own guard = false
    // overrides the true given there.
    EXPECT_EQ(Music.ceiling, -3);
    EXPECT_FALSE(Music.guard);
    // The first channel's -6 must not have leaked back into the defaults.
    EXPECT_EQ(Settings.defaults.ceiling, -3);
}

TEST(Settings, ASafeOutputTakesItsDefaultsFromTheSinkItProtects) {
    // The first table gives nothing but the sink, so what it reads back are the built-in defaults.
    // The second sets each key to something other than its default, so a key that was ignored
    // would show.
    const SettingsFile File(
        "[[safe_output]]\nsink = \"alsa_output.stage\"\n\n"
        "[[safe_output]]\nsink = \"alsa_output.foyer\"\nname = \"foyer_safe\"\n"
        "description = \"Foyer (safe)\"\nceiling = -6.0\nrise = 5\ndefault = false\n"
        "take_streams = false\n");
    const auto Read = mixer::ReadSettings(File.Path, true, {});
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    const auto& Outputs = std::get<mixer::Settings>(Read).safeOutputs;
    ASSERT_EQ(Outputs.size(), 2u);
    EXPECT_EQ(Outputs[0].sink, "alsa_output.stage");
    // With no name given, the name is the sink's own plus ".safe". The SafeOutputsOfOneName case
    // below relies on this too: sink "a" takes "a.safe", which the second table then asks for.
    EXPECT_EQ(Outputs[0].name, "alsa_output.stage.safe");
    EXPECT_EQ(Outputs[0].description, "");
    EXPECT_EQ(Outputs[0].ceiling, 0);
    EXPECT_EQ(Outputs[0].rise, 10);
    EXPECT_TRUE(Outputs[0].makeDefault);
    EXPECT_TRUE(Outputs[0].takeStreams);
    EXPECT_EQ(Outputs[1].name, "foyer_safe");
    EXPECT_EQ(Outputs[1].description, "Foyer (safe)");
    EXPECT_EQ(Outputs[1].ceiling, -6);
    EXPECT_EQ(Outputs[1].rise, 5);
    EXPECT_FALSE(Outputs[1].makeDefault);
    EXPECT_FALSE(Outputs[1].takeStreams);
}

TEST(Settings, NoFileIsEveryDeviceWithTheDefaultsUnlessOneWasAskedFor) {
    // The second argument says whether the file must exist. With false, a missing file yields
    // default settings with an empty channel list; with true, the same path is an error.
    const auto Missing = mixer::ReadSettings("/nonexistent/mixer.toml", false, {});
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Missing));
    EXPECT_TRUE(std::get<mixer::Settings>(Missing).channels.empty());
    EXPECT_EQ(std::get<mixer::Settings>(Missing).defaults.ceiling, 0);
    const auto Asked = mixer::ReadSettings("/nonexistent/mixer.toml", true, {});
    // No line or column follows the path, as there is no text to point into. Had settings come
    // back instead, std::get would throw and the test would fail.
    EXPECT_EQ(std::get<std::string>(Asked), "/nonexistent/mixer.toml: no such file");
}

// The fastest profile the settings take, with no hold-off, ticked as often as a window might:
// the fader still takes a second from the bottom to the top.
TEST(Settings, NoProfileTheyTakeRaisesTheWholeTravelInUnderASecond) {
    // 0.9 travels per second is the largest up rate accepted, as the UpRate cases below show. A
    // whole travel at that rate takes 1 / 0.9, about 1.11 s, which leaves some margin above the
    // second checked for.
    const SettingsFile File(
        "[defaults]\nhold_off = 0\nslow_phase = 0\nslow_up_rate = 0.9\nfast_up_rate = 0.9\n");
    const auto Read = mixer::ReadSettings(File.Path, true, {});
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    // Coarse ticks matter because the travel is made in steps: at 50 ms a step is 0.9 * 0.05 =
    // 0.045, so 23 steps or 1150 ms are needed. Each interval gets a fresh Motion, so no state
    // carries over.
    for (const std::uint32_t Tick : {1u, 5u, 16u, 50u}) {
        fader::Motion Motion(std::get<mixer::Settings>(Read).defaults.profile);
        Motion.setTickInterval(Tick);
        Motion.setPosition(0);
        Motion.press(1, 0);
        // Simulated time in milliseconds, starting at the same 0 as the press. The limit of 5000
        // ends the loop even if the position never reaches 1.
        std::uint32_t Now = 0;
        while (Motion.position() < 1 && Now < 5000) Motion.advance(Now += Tick);
        EXPECT_GE(Now, 1000u) << "ticked every " << Tick << " ms";
    }
}

// Adds nothing to the fixture; it gives the suite its name and its parameter type, so that each
// row of the table below runs as a test of its own.
class BadSettings : public testing::TestWithParam<BadFile> {};

TEST_P(BadSettings, GetOneLineNamingTheFileTheLineAndTheKey) {
    const SettingsFile File(GetParam().Text);
    // With nothing passed as the third argument, a [[device]] table is refused like an unknown
    // key, which the last row of the table expects.
    const auto Read = mixer::ReadSettings(File.Path, true, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(Read));
    // The whole text is compared, so extra words or a second line would fail. The path is put in
    // front here because mkstemp picks a new one for each file.
    EXPECT_EQ(std::get<std::string>(Read), File.Path + GetParam().Says);
}

const BadFile BadFiles[] = {
    {"SyntaxError", "[defaults]\nceiling = = 3\n",
     ":2:11: defaults.ceiling: Error while parsing value: could not determine value type"},
    {"SyntaxErrorAtTheTop", "volume = \n",
     ":1:10: volume: Error while parsing key-value pair: expected value, saw '\\n'"},
    {"SyntaxErrorInAHeader", "[[channel]]\nsink = \"a\"\n[[channel\n",
     ":3:10: channel: Error while parsing table header: expected ']', saw '\\n'"},
    // A half-written file, or one a full disk cut short.
    {"CutInsideATableHeader", "[defaults]\nceiling = -3\n[",
     ":3:2: Error while parsing table header: encountered end-of-file"},
    {"CutInsideAnArrayHeader", "[[channel]]\nsink = \"a\"\n[[",
     ":3:3: Error while parsing table header: encountered end-of-file"},
    {"OnlyABracket", "[", ":1:2: Error while parsing table header: encountered end-of-file"},
    {"BytesThatDoNotPrint", "[defaults]\n\"a\\u001b[2J\\u2028\" = 1\n",
     ":2:1: defaults.a\\x1b[2J\\xe2\\x80\\xa8: is not a key of [defaults]"},
    {"BytesThatDoNotPrintInAFaultyLine", "[defaults]\n\"a\x1b[2J\" = 1\n",
     ":2:3: defaults.\"a\\x1b[2J\": Error while parsing string: unescaped control characters "
     "other than TAB (U+0009) are explicitly prohibited"},
    {"NotUtf8", "[defaults]\nlabel = \"\xff\"\n",
     ":2:9: defaults.label: Encountered invalid utf-8 sequence"},
    {"TooManyChannels",
     [] {
         std::string Text;
         for (int Count = 0; Count < 257; ++Count) Text += "[[channel]]\nsink = \"a\"\n";
         return Text;
     }(),
     ":513:1: channel: is one [[channel]] too many: 256 is the most a mixer takes"},
    {"LargerThanAMebibyte", "# " + std::string(1 << 20, 'x') + "\n",
     ": is larger than 1 MiB, far more than any mixer's settings"},
    {"UnknownKey", "[defaults]\nceilng = 3.0\n",
     ":2:1: defaults.ceilng: is not a key of [defaults]"},
    {"UnknownTopKey", "volume = 3\n", ":1:1: volume: is not a key of the mixer's settings"},
    {"CeilingNotANumber", "[[channel]]\nsink = \"a\"\nceiling = \"-6 dB\"\n",
     ":3:11: ceiling: must be a number"},
    {"CeilingNotFinite", "[defaults]\nceiling = inf\n", ":2:11: ceiling: must be a finite number"},
    {"GuardNotABoolean", "[defaults]\nguard = 1\n", ":2:9: guard: must be true or false"},
    {"NegativeRate", "[defaults]\ndown_rate = -1\n",
     ":2:13: down_rate: must be a number of travels per second above 0 and up to 100"},
    // A slipped decimal point, 285 for 0.285, would lift the fader to the top in a step.
    {"UpRateOfASlippedPoint", "[defaults]\nslow_up_rate = 285\n",
     ":2:16: slow_up_rate: must be a number of travels per second above 0 and up to 0.9"},
    {"UpRateAsLargeAsANumberGoes", "[[channel]]\nsink = \"a\"\nfast_up_rate = 1e308\n",
     ":3:16: fast_up_rate: must be a number of travels per second above 0 and up to 0.9"},
    {"DownRateBeyondAnyFall", "[defaults]\ndown_rate = 101\n",
     ":2:13: down_rate: must be a number of travels per second above 0 and up to 100"},
    {"CeilingAboveTheRange", "[defaults]\nceiling = 24.5\n",
     ":2:11: ceiling: must be a level in dB from -100 to 24"},
    {"CeilingBelowTheRange", "[[safe_output]]\nsink = \"a\"\nceiling = -1e9\n",
     ":3:11: ceiling: must be a level in dB from -100 to 24"},
    {"HoldOffOfAMinute", "[defaults]\nhold_off = 60001\n",
     ":2:12: hold_off: must be a whole number of milliseconds from 0 to 60000"},
    {"FractionOfAMillisecond", "[defaults]\nhold_off = 1.5\n",
     ":2:12: hold_off: must be a whole number of milliseconds from 0 to 60000"},
    {"ChannelWithoutDevice", "[[channel]]\nlabel = \"x\"\n",
     ":1:1: channel: names no device: give sink = \"...\", stream = \"...\" or device = "
     "\"...\""},
    {"ChannelWithTwoDevices", "[[channel]]\nsink = \"a\"\nstream = \"b\"\n",
     ":3:1: stream: a channel names one device, a sink, a stream or a network device"},
    {"DeviceInDefaults", "[defaults]\nsink = \"a\"\n",
     ":2:1: defaults.sink: names a device, which only a channel may"},
    {"StripInDefaults", "[defaults]\nstrip = 1\n",
     ":2:1: defaults.strip: names a device, which only a channel may"},
    {"UnknownDevice", "[[channel]]\ndevice = \"desk\"\nstrip = 1\n",
     ":2:10: device: names no [[device]] of that name"},
    {"StripOfASink", "[[channel]]\nsink = \"a\"\nstrip = 2\n",
     ":3:9: strip: belongs to a channel of a network device"},
    {"UnknownChannelKey", "[[channel]]\nsink = \"a\"\nvolume = 3\n",
     ":3:1: channel.volume: is not a key of a [[channel]]"},
    {"SafeOutputWithoutSink", "[[safe_output]]\nceiling = -6\n",
     ":1:1: safe_output: names no sink: give sink = \"...\", the real output"},
    {"SafeOutputNameThatIsNoName", "[[safe_output]]\nsink = \"a\"\nname = \"stage; rm\"\n",
     ":3:8: name: must be a sink's server name: letters, digits, '.', '_' and '-'"},
    {"SafeOutputNamedAsItsSink", "[[safe_output]]\nsink = \"a\"\nname = \"a\"\n",
     ":3:8: name: is the real sink's own: the safe sink needs a name of its own"},
    {"SafeOutputRiseOfNothing", "[[safe_output]]\nsink = \"a\"\nrise = 0\n",
     ":3:8: rise: must be a number of dB a second above 0 and up to 1000"},
    {"SafeOutputsOfOneSink", "[[safe_output]]\nsink = \"a\"\n[[safe_output]]\nsink = \"a\"\n",
     ":3:1: safe_output: protects a a second time"},
    {"SafeOutputsOfOneName",
     "[[safe_output]]\nsink = \"a\"\n[[safe_output]]\nsink = \"b\"\nname = \"a.safe\"\n",
     ":3:1: safe_output: names a.safe, which another takes"},
    {"UnknownSafeOutputKey", "[[safe_output]]\nsink = \"a\"\nvolume = 3\n",
     ":3:1: safe_output.volume: is not a key of a [[safe_output]]"},
    {"ABackendsTableThatNoBackendReads", "[[device]]\nname = \"desk\"\n",
     ":1:3: device: is not a key of the mixer's settings"},
};
// The empty prefix leaves names such as BadSettings.<test>/SyntaxError. GoogleTest requires each
// Name to be unique and made of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(, BadSettings, testing::ValuesIn(BadFiles),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
