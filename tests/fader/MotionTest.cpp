// The reusable fader's core, fader::Motion, on a clock of the test's: rates in time whatever the
// timer's period, the hold-off that a clock stepping back cannot skip, the ceiling, levels from
// code, and assistive technology's seek.
#include <fader/Motion.h>
#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr fader::Profile Defaults{};

// How far a held press from the bottom toward the top travels after Total ms, had every moment
// after the hold-off counted, phases timed from the press.
double IdealRiseAfter(double Total) {
    const double Moving = std::max(0.0, Total - Defaults.holdOffMs);
    const double Slow = std::min(Moving, 1.0 * Defaults.slowPhaseMs - Defaults.holdOffMs);
    return (Defaults.slowUpRate * Slow + Defaults.fastUpRate * (Moving - Slow)) / 1000;
}

struct RateCase {
    const char* Name;
    std::uint32_t IntervalMs;  // the tick interval the motion is told
    double PeriodMs;           // how often the timer really comes
    std::uint32_t StallAtMs;   // when the event loop stalls, 0 for never
    std::uint32_t StallMs;
};

void PrintTo(const RateCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RiseInTime : public testing::TestWithParam<RateCase> {};

// A press held for 1 s at the bottom, aimed at the top, with timer events every PeriodMs from
// the press: after 1 s the level is where the profile's rates put it, one interval ahead, as
// each step is the travel of the tick that starts then. A timer that comes a little late
// loses nothing; a stall of the event loop counts two intervals and loses the rest rather than
// making it up with a jump. No step is larger than two intervals' worth at the fast rate.
TEST_P(RiseInTime, WhateverThePeriodAndAfterAStall) {
    const RateCase& Case = GetParam();
    fader::Motion Motion;
    Motion.setTickInterval(Case.IntervalMs);
    const std::uint32_t Start = 4'294'966'000u;  // across the counter's wrap
    Motion.press(1.0, Start);
    double Largest = 0, Lost = 0;
    double At = 0;
    while (At + Case.PeriodMs <= 1000) {
        double Next = At + Case.PeriodMs;
        if (Case.StallMs && At < Case.StallAtMs && Next >= Case.StallAtMs) {
            Next += Case.StallMs;
            // The late event counts the interval before it and the one it starts.
            Lost = IdealRiseAfter(std::round(Next) - Case.IntervalMs) -
                   IdealRiseAfter(std::round(At) + Case.IntervalMs);
        }
        const double Before = Motion.position();
        Motion.advance(Start + static_cast<std::uint32_t>(std::lround(Next)));
        Largest = std::max(Largest, Motion.position() - Before);
        At = Next;
    }
    const double OneStep = Defaults.fastUpRate * Case.IntervalMs / 1000;
    EXPECT_LE(Largest, 2 * OneStep + 1e-12);
    EXPECT_NEAR(Motion.position(), IdealRiseAfter(std::round(At) + Case.IntervalMs) - Lost, 1e-9);
}

const RateCase RateCases[] = {
    {"EveryMillisecond", 1, 1, 0, 0},
    {"TheDemonstrations15ms", 15, 15, 0, 0},
    {"AFiveMillisecondTick", 5, 5, 0, 0},
    {"ASixtyHertzFrame", 17, 16.7, 0, 0},
    {"Every40ms", 40, 40, 0, 0},
    {"ATimerALittleLateEachTime", 15, 15.7, 0, 0},
    {"AStallOf300msIsLostNotMadeUp", 15, 15, 500, 300},
};
INSTANTIATE_TEST_SUITE_P(, RiseInTime, testing::ValuesIn(RateCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The travel starts on the tick at the hold-off's end, a whole tick's worth, never a sliver;
// a tick late by less than an interval counts all the time that passed.
TEST(Motion, TheFirstStepFallsAtTheHoldOffsEndAndIsAWholeTick) {
    fader::Motion Motion;
    Motion.setTickInterval(5);
    Motion.press(1.0, 1000);
    EXPECT_EQ(Motion.holdOffLeft(1000), 120u);
    EXPECT_EQ(Motion.holdOffLeft(1117), 3u);
    EXPECT_FALSE(Motion.advance(1119));
    EXPECT_EQ(Motion.holdOffLeft(1119), 1u);
    EXPECT_TRUE(Motion.advance(1120));
    EXPECT_EQ(Motion.holdOffLeft(1120), 0u);
    EXPECT_NEAR(Motion.position(), Defaults.slowUpRate * 0.005, 1e-12);
    Motion.advance(1128);  // 3 ms late
    EXPECT_NEAR(Motion.position(), Defaults.slowUpRate * 0.013, 1e-12);
    Motion.release();
    EXPECT_EQ(Motion.holdOffLeft(1130), 0u);
}

TEST(Motion, DownIsFastUpIsSlowThenFasterAndNothingMovesInTheHoldOff) {
    fader::Motion Motion;
    Motion.setPosition(0.5);
    Motion.press(0.0, 0);
    EXPECT_FALSE(Motion.advance(119));
    EXPECT_EQ(Motion.phase(), fader::Phase::HeldOff);
    Motion.advance(120);
    EXPECT_NEAR(Motion.position(), 0.5 - Defaults.downRate * 0.015, 1e-12);
    Motion.release();
    EXPECT_FALSE(Motion.isTravelling());

    Motion.setPosition(0);
    Motion.press(1.0, 1000);
    for (std::uint32_t At = 1015; At <= 1700; At += 15) Motion.advance(At);
    EXPECT_EQ(Motion.phase(), fader::Phase::UpSlow);
    Motion.advance(1715);
    EXPECT_EQ(Motion.phase(), fader::Phase::UpFast);
}

TEST(Motion, AClockThatStepsBackPassesNoTimeAndSoNeverSkipsTheHoldOff) {
    fader::Motion Motion;
    Motion.press(1.0, 10'000);
    EXPECT_FALSE(Motion.advance(5'000));
    EXPECT_FALSE(Motion.advance(5'100));
    EXPECT_EQ(Motion.position(), 0);
    EXPECT_FALSE(Motion.advance(5'119));
    EXPECT_TRUE(Motion.advance(5'120));  // 120 ms of forward time: the first tick's travel
    EXPECT_NEAR(Motion.position(), Defaults.slowUpRate * 0.015, 1e-12);
}

TEST(Motion, AReleaseStopsItWhereItIs) {
    fader::Motion Motion;
    Motion.press(1.0, 0);
    for (std::uint32_t At = 15; At <= 600; At += 15) Motion.advance(At);
    const double Held = Motion.position();
    Motion.release();
    EXPECT_FALSE(Motion.advance(615));
    EXPECT_EQ(Motion.position(), Held);
}

TEST(Motion, ATouchStopsAtTheCeilingAndFromAboveItCanOnlyLower) {
    fader::Motion Motion;
    Motion.setCeiling(0.6);
    Motion.press(1.0, 0);
    EXPECT_EQ(Motion.target(), 0.6);
    Motion.release();

    Motion.setPosition(0.9);  // from code: shown as it is
    EXPECT_EQ(Motion.position(), 0.9);
    Motion.press(1.0, 0);
    EXPECT_EQ(Motion.target(), 0.9);
    Motion.drag(0.2);
    for (std::uint32_t At = 15; Motion.isTravelling(); At += 15) Motion.advance(At);
    EXPECT_EQ(Motion.position(), 0.2);
    Motion.drag(0.95);
    EXPECT_EQ(Motion.target(), 0.6);
}

TEST(Motion, ALevelFromCodeIsAtOnceButWaitsForTheReleaseWhileHeld) {
    fader::Motion Motion;
    Motion.setPosition(0.25);
    EXPECT_EQ(Motion.position(), 0.25);
    EXPECT_FALSE(Motion.isTravelling());
    Motion.press(1.0, 0);
    Motion.advance(300);
    const double Held = Motion.position();
    Motion.setPosition(0.1);
    Motion.setPosition(0.05);
    EXPECT_EQ(Motion.position(), Held);
    EXPECT_EQ(Motion.pendingPosition(), 0.05);
    Motion.release();
    EXPECT_EQ(Motion.position(), 0.05);
    EXPECT_FALSE(Motion.pendingPosition());
    Motion.setPosition(7);
    EXPECT_EQ(Motion.position(), 1);
    EXPECT_THROW(Motion.setPosition(NAN), std::invalid_argument);
}

TEST(Motion, ASeekTravelsUnderTheSameRulesAndRestsThere) {
    fader::Motion Motion;
    Motion.seek(0.1, 0);
    EXPECT_FALSE(Motion.advance(100));
    for (std::uint32_t At = 115; Motion.isTravelling(); At += 15) Motion.advance(At);
    EXPECT_EQ(Motion.position(), 0.1);
    EXPECT_FALSE(Motion.isHeld());
    Motion.press(0.5, 5000);
    Motion.seek(0.0, 5000);  // a hand on the fader wins
    EXPECT_EQ(Motion.target(), 0.5);
}

TEST(Motion, AProfileItCannotKeepIsRefusedByName) {
    for (auto Rate :
         {&fader::Profile::slowUpRate, &fader::Profile::fastUpRate, &fader::Profile::downRate}) {
        for (double Bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
            fader::Profile Profile;
            Profile.*Rate = Bad;
            EXPECT_THROW(fader::Motion{Profile}, std::invalid_argument);
            EXPECT_FALSE(fader::ProblemWith(Profile).empty());
        }
    }
    EXPECT_TRUE(fader::ProblemWith({}).empty());
    EXPECT_EQ(fader::Profile{}, fader::Profile{});
    EXPECT_NE((fader::Profile{.holdOffMs = 0}), fader::Profile{});
}

}  // namespace

namespace {

TEST(Motion, ALevelFromCodeDuringASeekWaitsForItsArrival) {
    fader::Motion Motion;
    Motion.seek(0.2, 0);
    EXPECT_TRUE(Motion.isInUsersHands());
    Motion.setPosition(0.9);
    EXPECT_EQ(Motion.position(), 0);
    for (std::uint32_t At = 15; Motion.isTravelling(); At += 15) Motion.advance(At);
    EXPECT_EQ(Motion.position(), 0.9);
    EXPECT_FALSE(Motion.isInUsersHands());

    Motion.seek(0.95, 5000);  // arriving with nothing from code meanwhile: it stays there
    Motion.setPosition(0.1);
    Motion.dropPendingPosition();
    for (std::uint32_t At = 5015; Motion.isTravelling(); At += 15) Motion.advance(At);
    EXPECT_EQ(Motion.position(), 0.95);
}

// A copy travels on from where the original was, on its own; a moved-from motion is a new one.
TEST(Motion, ACopyIsAMotionOfItsOwnAndAMovedFromOneStartsAgain) {
    fader::Motion Original;
    Original.press(1, 0);
    Original.advance(300);
    fader::Motion Copy = Original;
    Original.release();
    Copy.advance(315);
    EXPECT_GT(Copy.position(), Original.position());
    EXPECT_TRUE(Copy.isHeld());
    fader::Motion Moved = std::move(Copy);
    EXPECT_TRUE(Moved.isHeld());
    EXPECT_FALSE(Copy.isHeld());  // what the move left behind
    EXPECT_EQ(Copy.position(), 0);
    Copy = Original;
    EXPECT_EQ(Copy.position(), Original.position());
}

}  // namespace
