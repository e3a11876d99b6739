// The mixer's settings file: what it sets, and one line naming the file, the line, the column
// and the key for each kind of fault.
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "mixer/Settings.h"

namespace {

// A settings file with the text given, removed again at the end of the test.
class SettingsFile {
  public:
    explicit SettingsFile(const std::string& Text) {
        char Name[] = "/tmp/mixer-settings-XXXXXX";
        const int Descriptor = mkstemp(Name);
        EXPECT_GE(Descriptor, 0);
        close(Descriptor);
        Path = Name;
        std::ofstream(Path) << Text;
    }
    ~SettingsFile() { std::remove(Path.c_str()); }

    std::string Path;
};

TEST(Settings, ChannelsTakeTheDefaultsAndTheirOwnKeys) {
    const SettingsFile File(
        "[defaults]\nceiling = -3.0\nguard = true\nslow_up_rate = 0.2\nhold_off = 200\n\n"
        "[[channel]]\nlabel = \"Stage left\"\nsink = \"alsa_output.stage\"\nceiling = -6\n\n"
        "[[channel]]\nlabel = \"Music\"\nstream = \"mpv\"\nguard = false\n");
    const auto Read = mixer::ReadSettings(File.Path, true);
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    const auto& Settings = std::get<mixer::Settings>(Read);
    ASSERT_EQ(Settings.channels.size(), 2u);
    const mixer::ChannelSettings& Stage = Settings.channels[0];
    EXPECT_EQ(Stage.label, "Stage left");
    EXPECT_EQ(Stage.kind, mixer::ChannelSettings::Kind::Sink);
    EXPECT_EQ(Stage.target, "alsa_output.stage");
    EXPECT_EQ(Stage.ceiling, -6);
    EXPECT_TRUE(Stage.guard);
    EXPECT_EQ(Stage.profile.slowUpRate, 0.2);
    EXPECT_EQ(Stage.profile.holdOffMs, 200u);
    const mixer::ChannelSettings& Music = Settings.channels[1];
    EXPECT_EQ(Music.kind, mixer::ChannelSettings::Kind::Stream);
    EXPECT_EQ(Music.ceiling, -3);
    EXPECT_FALSE(Music.guard);
    EXPECT_EQ(Settings.defaults.ceiling, -3);
}

TEST(Settings, NetworkDevicesOfBothSchemesAndTheirChannels) {
    const SettingsFile File(
        "[[device]]\nname = \"daw\"\nosc = \"localhost:3819\"\n\n"
        "[[device]]\nname = \"console\"\nosc = \"[2001:db8::7]:10023\"\n"
        "scheme = \"template\"\npath = \"/ch/%02d/mix/fader%%\"\n"
        "law = [[0, -inf], [0.25, -30], [0.5, -10], [1, 10]]\n"
        "subscribe = \"/xremote\"\nrenew = 9\n\n"
        "[[channel]]\nlabel = \"Vocal\"\ndevice = \"console\"\nstrip = 3\nceiling = -4\n\n"
        "[[channel]]\ndevice = \"daw\"\nstrip = 12\n");
    const auto Read = mixer::ReadSettings(File.Path, true);
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    const auto& Settings = std::get<mixer::Settings>(Read);
    ASSERT_EQ(Settings.devices.size(), 2u);
    const mixer::DeviceSettings& Daw = Settings.devices[0];
    EXPECT_EQ(Daw.scheme, mixer::DeviceSettings::Scheme::Strip);
    EXPECT_EQ(Daw.host, "localhost");
    EXPECT_EQ(Daw.port, "3819");
    EXPECT_EQ(Daw.renewSeconds, 2);
    const mixer::DeviceSettings& Console = Settings.devices[1];
    EXPECT_EQ(Console.scheme, mixer::DeviceSettings::Scheme::Template);
    EXPECT_EQ(Console.host, "2001:db8::7");
    EXPECT_EQ(Console.port, "10023");
    EXPECT_EQ(Console.pathBefore, "/ch/");
    EXPECT_EQ(Console.digits, 2);
    EXPECT_EQ(Console.pathAfter, "/mix/fader%");
    ASSERT_TRUE(Console.law);
    EXPECT_EQ(Console.law->levelAt(0.5), -10);
    EXPECT_EQ(Console.law->bottom(), -INFINITY);
    EXPECT_EQ(Console.subscribe, "/xremote");
    EXPECT_EQ(Console.renewSeconds, 9);
    ASSERT_EQ(Settings.channels.size(), 2u);
    EXPECT_EQ(Settings.channels[0].kind, mixer::ChannelSettings::Kind::Network);
    EXPECT_EQ(Settings.channels[0].target, "console");
    EXPECT_EQ(Settings.channels[0].strip, 3);
    EXPECT_EQ(Settings.channels[0].ceiling, -4);
    EXPECT_EQ(Settings.channels[1].target, "daw");
    EXPECT_EQ(Settings.channels[1].strip, 12);
}

TEST(Settings, NoFileIsEveryDeviceWithTheDefaultsUnlessOneWasAskedFor) {
    const auto Missing = mixer::ReadSettings("/nonexistent/mixer.toml", false);
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Missing));
    EXPECT_TRUE(std::get<mixer::Settings>(Missing).channels.empty());
    EXPECT_EQ(std::get<mixer::Settings>(Missing).defaults.ceiling, 0);
    const auto Asked = mixer::ReadSettings("/nonexistent/mixer.toml", true);
    EXPECT_EQ(std::get<std::string>(Asked), "/nonexistent/mixer.toml: no such file");
}

struct BadFile {
    std::string Name;
    std::string Text;
    std::string Says;  // after the file's path
};

void PrintTo(const BadFile& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class BadSettings : public testing::TestWithParam<BadFile> {};

TEST_P(BadSettings, GetOneLineNamingTheFileTheLineAndTheKey) {
    const SettingsFile File(GetParam().Text);
    const auto Read = mixer::ReadSettings(File.Path, true);
    ASSERT_TRUE(std::holds_alternative<std::string>(Read));
    EXPECT_EQ(std::get<std::string>(Read), File.Path + GetParam().Says);
}

const std::string Desk = "[[device]]\nname = \"desk\"\nosc = \"127.0.0.1:3819\"\n";
const std::string Template =
    "[[device]]\nname = \"x\"\nosc = \"127.0.0.1:10023\"\n"
    "scheme = \"template\"\n";

const BadFile BadFiles[] = {
    {"SyntaxError", "[defaults]\nceiling = = 3\n",
     ":2:11: defaults.ceiling: Error while parsing value: could not determine value type"},
    {"SyntaxErrorAtTheTop", "volume = \n",
     ":1:10: volume: Error while parsing key-value pair: expected value, saw '\\n'"},
    {"SyntaxErrorInAValuesLaterLine", Template + "law = [[0, -90],\n  [1, 10]\n  [2, 3]]\n",
     ":7:3: device.law: Error while parsing array: expected comma or closing ']', saw '['"},
    {"SyntaxErrorInAHeader", "[[channel]]\nsink = \"a\"\n[[channel\n",
     ":3:10: channel: Error while parsing table header: expected ']', saw '\\n'"},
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
    {"TooManyDevices",
     [] {
         std::string Text;
         for (int Count = 0; Count < 65; ++Count)
             Text += "[[device]]\nname = \"d" + std::to_string(Count) + "\"\nosc = \"h:1\"\n";
         return Text;
     }(),
     ":193:1: device: is one [[device]] too many: 64 is the most a mixer takes"},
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
     ":2:13: down_rate: must be a number of travels per second above 0"},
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
    {"NetworkChannelWithoutStrip", Desk + "[[channel]]\ndevice = \"desk\"\n",
     ":4:1: channel: names a network device but no strip = N on it"},
    {"StripOfASink", "[[channel]]\nsink = \"a\"\nstrip = 2\n",
     ":3:9: strip: belongs to a channel of a network device"},
    {"StripNotAWholeNumber", Desk + "[[channel]]\ndevice = \"desk\"\nstrip = 1.5\n",
     ":6:9: strip: must be a whole number from 1 to 9999"},
    {"DeviceWithoutAddress", "[[device]]\nname = \"desk\"\n",
     ":1:1: device: has no osc = \"host:port\""},
    {"AddressWithoutPort", "[[device]]\nname = \"d\"\nosc = \"192.0.2.1\"\n",
     ":3:7: osc: must be host:port, such as \"192.0.2.10:3819\""},
    {"PortOutOfRange", "[[device]]\nname = \"d\"\nosc = \"192.0.2.1:70000\"\n",
     ":3:7: osc: must be host:port, with a port from 1 to 65535"},
    {"BareIPv6Address", "[[device]]\nname = \"d\"\nosc = \"::1:3819\"\n",
     ":3:7: osc: must be host:port, with a port from 1 to 65535"},
    {"TwoDevicesOfOneName", Desk + Desk, ":5:8: device.name: names another device too"},
    {"UnknownScheme", Desk + "scheme = \"mackie\"\n",
     ":4:10: scheme: must be \"strip\" or \"template\""},
    {"PathOfAStripDevice", Desk + "path = \"/ch/%d\"\n",
     ":4:8: path: belongs to a device of scheme = \"template\" only"},
    {"TemplateWithoutPath", Template + "law = [[0, -90], [1, 10]]\n",
     ":1:1: device: of scheme \"template\" has no path = \"...\""},
    {"PathWithAFormatOtherThanTheNumber", Template + "path = \"/ch/%s\"\nlaw = [[0, 0], [1, 1]]\n",
     ":5:8: path: must hold the channel's number once, as %d or %02d, and no other %"},
    {"PathWithTheNumberTwice", Template + "path = \"/ch/%d/%d\"\nlaw = [[0, 0], [1, 1]]\n",
     ":5:8: path: must hold the channel's number once, as %d or %02d, and no other %"},
    {"PathWithoutTheNumber", Template + "path = \"/main/fader\"\nlaw = [[0, 0], [1, 1]]\n",
     ":5:8: path: must hold the channel's number, as %d or %02d"},
    {"PathWithAPattern", Template + "path = \"/ch/*/%d\"\nlaw = [[0, 0], [1, 1]]\n",
     ":5:8: path: must be an OSC path, such as \"/ch/%02d/mix/fader\""},
    {"LawNotIncreasing", Template + "path = \"/ch/%d\"\nlaw = [[0, 0], [0.5, -5], [1, 1]]\n",
     ":6:7: law: point 2 must lie above and to the right of the one before it"},
    {"LawPointNotAPair", Template + "path = \"/ch/%d\"\nlaw = [[0, 0, 1], [1, 1]]\n",
     ":6:8: law: must be a list of [position, dB] points"},
    {"RenewTooOften", Desk + "renew = 0.1\n",
     ":4:9: renew: must be a number of seconds from 0.5 to 60"},
    {"UnknownChannelKey", "[[channel]]\nsink = \"a\"\nvolume = 3\n",
     ":3:1: channel.volume: is not a key of a [[channel]]"},
};
INSTANTIATE_TEST_SUITE_P(, BadSettings, testing::ValuesIn(BadFiles),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
