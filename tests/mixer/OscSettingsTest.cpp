// Network devices in the mixer's settings file: the [[device]] tables, read by the OSC
// backend's own reader, and the channels on them; one line naming the file, the line, the
// column and the key for each kind of fault.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "OscSettings.h"
#include "SettingsFile.h"
#include "mixer/SettingsReader.h"

namespace {

// Reads settings from small files written for each test, with the OSC backend's [[device]] table
// given to the mixer's reader. The result is either the settings or one line of text about the
// fault. The first test checks all that two good devices and their channels turn into; the table
// of bad files pairs each faulty text with the exact line expected. SettingsFile puts the text on
// disk and gives its path, which begins each of those lines.
std::variant<mixer::Settings, std::string> ReadWithDevices(const std::string& Path) {
    return mixer::ReadSettings(Path, true, {mixer::OscDeviceTable()});
}

TEST(OscSettings, NetworkDevicesOfBothSchemesAndTheirChannels) {
    // The first device gives only what it must and so shows the defaults; the second sets the
    // template scheme's keys. In its path, %02d is the place of the channel's number and %% stands
    // for a plain percent sign.
    const SettingsFile File(
        "[[device]]\nname = \"daw\"\nosc = \"localhost:3819\"\n\n"
        "[[device]]\nname = \"console\"\nosc = \"[2001:db8::7]:10023\"\n"
        "scheme = \"template\"\npath = \"/ch/%02d/mix/fader%%\"\n"
        "law = [[0, -inf], [0.25, -30], [0.5, -10], [1, 10]]\n"
        "subscribe = \"/xremote\"\nrenew = 9\nmute = \"/ch/%02d/mix/on\"\nmute_value = 0\n\n"
        "[[channel]]\nlabel = \"Vocal\"\ndevice = \"console\"\nstrip = 3\nceiling = -4\n\n"
        "[[channel]]\ndevice = \"daw\"\nstrip = 12\n");
    const auto Read = ReadWithDevices(File.Path);
    // The text after << is evaluated only when the check fails, so std::get does not throw on a
    // good result.
    ASSERT_TRUE(std::holds_alternative<mixer::Settings>(Read)) << std::get<std::string>(Read);
    const auto& Settings = std::get<mixer::Settings>(Read);
    const auto& Devices = mixer::OscDevices(Settings);
    ASSERT_EQ(Devices.size(), 2u);
    const mixer::DeviceSettings& Daw = Devices[0];
    // The file gives this device neither a scheme nor a renew time: the strip scheme and 2 seconds
    // are the defaults.
    EXPECT_EQ(Daw.scheme, mixer::DeviceSettings::Scheme::Strip);
    EXPECT_EQ(Daw.host, "localhost");
    EXPECT_EQ(Daw.port, "3819");
    EXPECT_EQ(Daw.renewSeconds, 2);
    const mixer::DeviceSettings& Console = Devices[1];
    EXPECT_EQ(Console.scheme, mixer::DeviceSettings::Scheme::Template);
    // The brackets around an IPv6 address are taken off; they keep its own colons apart from the
    // one before the port.
    EXPECT_EQ(Console.host, "2001:db8::7");
    EXPECT_EQ(Console.port, "10023");
    // The path is split around the number: the text before it, the least count of digits, and the
    // text after it with %% already turned into %.
    EXPECT_EQ(Console.fader.before, "/ch/");
    EXPECT_EQ(Console.fader.digits, 2);
    EXPECT_EQ(Console.fader.after, "/mix/fader%");
    ASSERT_TRUE(Console.law);
    // 0.5 is one of the law's own points, so its level comes back exactly. The bottom point may be
    // -inf, which stands for silence.
    EXPECT_EQ(Console.law->levelAt(0.5), -10);
    EXPECT_EQ(Console.law->bottom(), -INFINITY);
    EXPECT_EQ(Console.subscribe, "/xremote");
    EXPECT_EQ(Console.renewSeconds, 9);
    ASSERT_TRUE(Console.mute);
    // The number is padded to two digits, so channel 4 becomes 04.
    EXPECT_EQ(Console.mute->of(4), "/ch/04/mix/on");
    // Here 0 is the value that means muted, as the path is that of an "on" switch.
    EXPECT_EQ(Console.muteValue, 0);
    EXPECT_FALSE(Daw.mute);
    ASSERT_EQ(Settings.channels.size(), 2u);
    // Naming a device makes a channel a network one. Channels keep the order of the file, not that
    // of the devices: the console's comes first although its device is the second.
    EXPECT_EQ(Settings.channels[0].kind, mixer::ChannelSettings::Kind::Network);
    EXPECT_EQ(Settings.channels[0].target, "console");
    EXPECT_EQ(Settings.channels[0].strip, 3);
    EXPECT_EQ(Settings.channels[0].ceiling, -4);
    EXPECT_EQ(Settings.channels[1].target, "daw");
    EXPECT_EQ(Settings.channels[1].strip, 12);
}

class BadDeviceSettings : public testing::TestWithParam<BadFile> {};

// The whole line is compared, so any change to a message's wording, line or column has to be made
// in the table too.
TEST_P(BadDeviceSettings, GetOneLineNamingTheFileTheLineAndTheKey) {
    const SettingsFile File(GetParam().Text);
    const auto Faulty = ReadWithDevices(File.Path);
    ASSERT_TRUE(std::holds_alternative<std::string>(Faulty));
    EXPECT_EQ(std::get<std::string>(Faulty), File.Path + GetParam().Says);
}

const std::string Desk = "[[device]]\nname = \"desk\"\nosc = \"127.0.0.1:3819\"\n";
const std::string Template =
    "[[device]]\nname = \"x\"\nosc = \"127.0.0.1:10023\"\n"
    "scheme = \"template\"\n";

const BadFile BadFiles[] = {
    {"SyntaxErrorInAValuesLaterLine", Template + "law = [[0, -90],\n  [1, 10]\n  [2, 3]]\n",
     ":7:3: device.law: Error while parsing array: expected comma or closing ']', saw '['"},
    {"TooManyDevices",
     [] {
         std::string Text;
         for (int Count = 0; Count < 65; ++Count)
             Text += "[[device]]\nname = \"d" + std::to_string(Count) + "\"\nosc = \"h:1\"\n";
         return Text;
     }(),
     ":193:1: device: is one [[device]] too many: 64 is the most a mixer takes"},
    {"NetworkChannelWithoutStrip", Desk + "[[channel]]\ndevice = \"desk\"\n",
     ":4:1: channel: names a network device but no strip = N on it"},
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
    {"MuteOfAStripDevice", Desk + "mute = \"/ch/%d/on\"\n",
     ":4:8: mute: belongs to a device of scheme = \"template\" only"},
    {"MuteWithoutTheNumber",
     Template + "path = \"/ch/%d\"\nlaw = [[0, 0], [1, 1]]\nmute = \"/main/on\"\n",
     ":7:8: mute: must hold the channel's number, as %d or %02d"},
    {"MuteValueWithoutAMute",
     Template + "path = \"/ch/%d\"\nlaw = [[0, 0], [1, 1]]\nmute_value = 0\n",
     ":7:14: mute_value: belongs to a device with a mute path"},
    {"MuteValueNeitherZeroNorOne",
     Template + "path = \"/ch/%d\"\nlaw = [[0, 0], [1, 1]]\nmute = \"/ch/%d/on\"\nmute_value = 2\n",
     ":8:14: mute_value: must be 0 or 1: the value that means muted"},
};
// Each case's name becomes part of its test's name, so it must be unique and made of letters and
// digits, or GoogleTest refuses it.
INSTANTIATE_TEST_SUITE_P(, BadDeviceSettings, testing::ValuesIn(BadFiles),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
