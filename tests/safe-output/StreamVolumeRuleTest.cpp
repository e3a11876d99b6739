// What a stream into a protected output keeps of its own volume: never above 0 dB, a rise that
// any program sets climbed at the rise from where the stream stood, a fall at once, and its own
// sets' echoes from the server told apart from a program's.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "safe/StreamVolumeRule.h"

namespace {

constexpr double Rise = 10;  // dB a second

// The rule driven as the sound server answers: each set echoed at once, a step every TickMs
// until UntilMs; the levels set, in order.
std::vector<double> Climb(safe::StreamVolumeRule& Rule, std::uint64_t FromMs, std::uint64_t UntilMs,
                          std::uint64_t TickMs = 10) {
    std::vector<double> Set;
    for (std::uint64_t Now = FromMs; Now <= UntilMs; Now += TickMs)
        if (const std::optional<double> Step = Rule.advance(Now)) {
            Set.push_back(*Step);
            EXPECT_FALSE(Rule.told(*Step, Now)) << "its own echo is no program's setting";
        }
    return Set;
}

struct StartCase {
    const char* Name;
    double StartDb;
    std::optional<double> SetBackTo;
};

class StreamStart : public testing::TestWithParam<StartCase> {};

// WirePlumber's restore and pw-play --volume start a stream above 0 dB: it is set back at once.
TEST_P(StreamStart, IsTakenAsItIsUpTo0Db) {
    safe::StreamVolumeRule Rule(Rise);
    EXPECT_EQ(Rule.told(GetParam().StartDb, 0), GetParam().SetBackTo);
    EXPECT_FALSE(Rule.isRising());
    EXPECT_TRUE(Climb(Rule, 10, 1000).empty());
}

INSTANTIATE_TEST_SUITE_P(, StreamStart,
                         testing::Values(StartCase{"Quiet", -20, std::nullopt},
                                         StartCase{"AtUnity", 0, std::nullopt},
                                         StartCase{"Silent", -INFINITY, std::nullopt},
                                         StartCase{"Louder", 3.5, 0.0},
                                         StartCase{"MuchLouder", 10.6, 0.0}),
                         [](const auto& Info) { return Info.param.Name; });

TEST(StreamVolumeRule, ARiseIsSetBackAndClimbedAtTheRiseToNoMoreThan0Db) {
    safe::StreamVolumeRule Rule(Rise);
    Rule.told(-40, 0);
    EXPECT_EQ(Rule.told(3.5, 1000), -40) << "set back to where it stood";
    EXPECT_FALSE(Rule.told(-40, 1000));
    const std::vector<double> Set = Climb(Rule, 1010, 6000);
    ASSERT_FALSE(Set.empty());
    double Before = -40;
    for (const double Step : Set) {
        EXPECT_LE(Step - Before, Rise * 0.010 + 1e-9);
        Before = Step;
    }
    EXPECT_EQ(Set.back(), 0);
    EXPECT_NEAR(Set[99], -30, 1e-6) << "a second of climbing";
    EXPECT_FALSE(Rule.isRising());
}

TEST(StreamVolumeRule, AFallIsAtOnceAndEndsARise) {
    safe::StreamVolumeRule Rule(Rise);
    Rule.told(-40, 0);
    Rule.told(0, 0);
    Climb(Rule, 10, 500);
    EXPECT_FALSE(Rule.told(-50, 510)) << "the server already has it";
    EXPECT_EQ(Rule.allowed(), -50);
    EXPECT_TRUE(Climb(Rule, 520, 2000).empty());
}

TEST(StreamVolumeRule, FromSilenceTheClimbStartsWhereTheSafeSinksDoes) {
    safe::StreamVolumeRule Rule(Rise);
    Rule.told(-INFINITY, 0);
    EXPECT_EQ(Rule.told(-10, 100), -INFINITY);
    Rule.told(-INFINITY, 100);
    const std::vector<double> Set = Climb(Rule, 110, 1100);
    ASSERT_FALSE(Set.empty());
    EXPECT_NEAR(Set.front(), safe::StreamVolumeRule::SilenceDb + 0.1, 1e-9);
    EXPECT_NEAR(Set.back(), -50, 1e-6);
}

// The server tells each set back, late, and a set-back now and then twice: a late echo of an
// earlier step is no fall, and a program's setting that comes meanwhile is one.
TEST(StreamVolumeRule, SettingsAndEchoesAreToldApart) {
    safe::StreamVolumeRule Rule(Rise);
    Rule.told(-60, 0);
    EXPECT_EQ(Rule.told(3.5, 0), -60);
    EXPECT_EQ(Rule.told(3.5, 1), -60) << "told twice, set back twice";
    EXPECT_FALSE(Rule.told(-60, 2));
    const std::optional<double> First = Rule.advance(10);
    const std::optional<double> Second = Rule.advance(20);
    ASSERT_TRUE(First && Second);
    EXPECT_FALSE(Rule.told(-60, 21)) << "the second set-back's echo, after two steps";
    EXPECT_FALSE(Rule.told(*Second, 22)) << "the first step's echo folded into the second's";
    EXPECT_TRUE(Rule.isRising());
    EXPECT_NEAR(Rule.allowed(), -60 + Rise * 0.019, 1e-9) << "climbed from the last set-back";

    EXPECT_FALSE(Rule.told(-70, 30)) << "lower than the climb: taken at once, and so is its end";
    EXPECT_EQ(Rule.allowed(), -70);
    EXPECT_FALSE(Rule.isRising());
    EXPECT_FALSE(Rule.told(std::nan(""), 40));
}

}  // namespace
