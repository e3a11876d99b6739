// The demonstration's motion, fader::TickMotion, alone, as slider-trace runs it: the worked
// example, what each number of a profile changes, every rule under random use, and bad profiles.
#include <gtest/gtest.h>

#include <fader/TickMotion.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RandomUse.h"
#include "TickMotionSubject.h"

namespace {

// The handle's top after the press and after each timer event, 15 ms apart, until it rests.
std::vector<int> TraceOfAPress(std::uint32_t PressAt, int Y) {
    fader::TickMotion Motion;
    Motion.setHeight(249);
    Motion.press(Y, PressAt);
    std::vector<int> Tops{Motion.handleTop()};
    for (std::uint32_t At = PressAt + 15; Motion.handleTop() != Motion.targetTop(); At += 15) {
        Motion.tick(At);
        Tops.push_back(Motion.handleTop());
    }
    return Tops;
}

TEST(TickMotion, WorkedExampleStepByStepAcrossTheCountersWrapToo) {
    const std::vector<int> Expected = {1,  1,  1,  1,   1,   1,   1,   1,   16,  31, 46,
                                       61, 76, 91, 106, 121, 136, 151, 166, 181, 193};
    EXPECT_EQ(TraceOfAPress(0, 200), Expected);
    EXPECT_EQ(TraceOfAPress(0u - 60, 200), Expected);
}

// How far the handle moves at each timer event after a press, as runs of equal steps.
using TRuns = std::vector<std::pair<int, int>>;  // step, how many timer events in a row

TRuns StepsAfterAPress(const fader::TickProfile& Profile, int From, int PressY, int Ticks) {
    fader::TickMotion Motion(Profile);
    Motion.setHeight(249);
    // The handle brought to From and left there, long before.
    Motion.press(From + 7, 0);
    for (std::uint32_t At = 1000; Motion.handleTop() != Motion.targetTop(); At += 15)
        Motion.tick(At);
    const std::uint32_t Pressed = 1'000'000;
    Motion.press(PressY, Pressed);
    TRuns Runs;
    for (int Tick = 1; Tick <= Ticks; ++Tick) {
        const int Before = Motion.handleTop();
        Motion.tick(Pressed + 15u * static_cast<std::uint32_t>(Tick));
        const int Step = Before - Motion.handleTop();
        const int Size = Step < 0 ? -Step : Step;
        if (Runs.empty() || Runs.back().first != Size) Runs.push_back({Size, 0});
        ++Runs.back().second;
    }
    return Runs;
}

struct ProfileCase {
    const char* Name;
    fader::TickProfile Profile;
    int From;
    int PressY;
    TRuns Expected;  // for the first twelve or fifty timer events after the press
};

void PrintTo(const ProfileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TickMotionProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(TickMotionProfile, ChangesExactlyTheNumberItNames) {
    const ProfileCase& Case = GetParam();
    int Ticks = 0;
    for (const auto& [Step, Count] : Case.Expected) Ticks += Count;
    EXPECT_EQ(StepsAfterAPress(Case.Profile, Case.From, Case.PressY, Ticks), Case.Expected);
}

// Down: from 0 to a press at 200. Up: from 200 to a press at 20, 186 pixels away.
// The defaults: held off for seven events (15 to 105 ms), then 15 down; or 1 up until 700 ms
// (39 events, 120 to 690 ms), then 2.
const ProfileCase ProfileCases[] = {
    {"DefaultDown", {}, 0, 200, {{0, 7}, {15, 5}}},
    {"DefaultUp", {}, 200, 20, {{0, 7}, {1, 39}, {2, 4}}},
    {"LongerHoldOff", {300, 700, 1, 2, 15}, 0, 200, {{0, 19}, {15, 5}}},
    {"NoHoldOff", {0, 700, 1, 2, 15}, 0, 200, {{15, 5}}},
    {"ShorterSlowPhase", {120, 300, 1, 2, 15}, 200, 20, {{0, 7}, {1, 13}, {2, 4}}},
    {"FasterSlowSteps", {120, 700, 3, 2, 15}, 200, 20, {{0, 7}, {3, 39}, {2, 4}}},
    {"FasterFastSteps", {120, 700, 1, 5, 15}, 200, 20, {{0, 7}, {1, 39}, {5, 4}}},
    {"SlowerDownSteps", {120, 700, 1, 2, 7}, 0, 200, {{0, 7}, {7, 5}}},
};

INSTANTIATE_TEST_SUITE_P(, TickMotionProfile, testing::ValuesIn(ProfileCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every rule, checked after every event of random use, for the defaults and for a profile
// with every number changed.
class TickMotionRandomUse : public testing::TestWithParam<fader::TickProfile> {};

TEST_P(TickMotionRandomUse, KeepsEveryRuleOfItsProfile) {
    const std::uint32_t Seed = SeedForThisRun();
    SCOPED_TRACE("seed " + std::to_string(Seed) + " (set SLIDER_MOTION_SEED to repeat)");
    RandomUse Random(Seed);
    MotionReferee<TickMotionSubject> Referee(static_cast<std::uint32_t>(Random.Pick(1 << 30)) * 4,
                                             GetParam());
    const auto [Event, Broken] = PlayRandomUse(Referee, Random, 100'000);
    EXPECT_FALSE(Broken) << "event " << Event << ", " << *Broken;
}

INSTANTIATE_TEST_SUITE_P(, TickMotionRandomUse,
                         testing::Values(fader::TickProfile{},
                                         fader::TickProfile{250, 400, 3, 6, 40}));

TEST(TickMotion, AStepBelowOnePixelIsRefused) {
    EXPECT_THROW(fader::TickMotion({120, 700, 0, 2, 15}), std::invalid_argument);
    EXPECT_THROW(fader::TickMotion({120, 700, 1, -2, 15}), std::invalid_argument);
    EXPECT_THROW(fader::TickMotion({120, 700, 1, 2, 0}), std::invalid_argument);
}

TEST(TickMotion, AnyRowAndAnyHeightGiveTheClampedTarget) {
    fader::TickMotion Motion;
    Motion.setHeight(std::numeric_limits<int>::min());
    Motion.press(std::numeric_limits<int>::max(), 0);
    EXPECT_EQ(Motion.targetTop(), -15);
    Motion.setHeight(std::numeric_limits<int>::max());
    Motion.drag(std::numeric_limits<int>::min());
    EXPECT_EQ(Motion.targetTop(), 0);
    Motion.drag(std::numeric_limits<int>::max());
    EXPECT_EQ(Motion.targetTop(), std::numeric_limits<int>::max() - 15);
}

}  // namespace
