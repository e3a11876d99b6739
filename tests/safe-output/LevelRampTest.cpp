// What a protected output lets be heard of its sink's settings, frame by frame at 48 kHz: up
// at the rise in dB, down at once within the de-click, never above the ceiling, an un-mute and
// the first sound after a second of silence from silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "safe/LevelRamp.h"

namespace {

constexpr double Rate = 48000;

// Frames of a steady level through the ramp, as the first of two channels: the level heard in
// dB each frame. The other channel is another ramp's, left as it was.
std::vector<double> Heard(safe::LevelRamp& Ramp, std::size_t Frames, float Sample = 0.5f) {
    std::vector<float> Samples(Frames * 2, Sample);
    Ramp.apply(Samples.data(), Frames, 2);
    std::vector<double> Levels;
    for (std::size_t Frame = 0; Frame < Frames; ++Frame) {
        EXPECT_EQ(Samples[2 * Frame + 1], Sample);
        Levels.push_back(20 * std::log10(Samples[2 * Frame] / Sample));
    }
    return Levels;
}

struct MoveCase {
    const char* Name;
    double StartDb;
    double SetDb;
    bool Muted;
    double AfterMs;     // how long after the setting the level is read
    double ExpectedDb;  // what is heard then
};

void PrintTo(const MoveCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RampMoves : public testing::TestWithParam<MoveCase> {};

// A rise of 10 dB a second under a ceiling of -6 dB; no frame moves up by more than the rise
// allows in a frame, and a fall is even, down to silence at the most, over the de-click.
TEST_P(RampMoves, AtTheRiseUpAtOnceDownUnderTheCeiling) {
    const MoveCase& Case = GetParam();
    safe::LevelRamp Ramp(Rate, 10, -6, Case.StartDb);
    Ramp.set(Case.SetDb, Case.Muted);
    const auto Frames = static_cast<std::size_t>(Case.AfterMs / 1000 * Rate);
    const std::vector<double> Levels = Heard(Ramp, Frames);
    const double MostFall = std::max(0.0, Case.StartDb - std::max(Ramp.target(), -60.0)) /
                            (safe::LevelRamp::DeclickMs / 1000 * Rate);
    double Last = Case.StartDb;
    for (const double Level : Levels) {
        if (std::isfinite(Last) && std::isfinite(Level)) {
            EXPECT_LE(Level - Last, 10 / Rate + 1e-5);  // and a float's rounding
            EXPECT_GE(Level - Last, -MostFall - 1e-5);
        }
        Last = Level;
    }
    if (std::isfinite(Case.ExpectedDb)) {
        EXPECT_NEAR(Levels.back(), Case.ExpectedDb, 0.01);
        EXPECT_NEAR(Ramp.heard(), Levels.back(), 1e-4) << "what it says it let be heard";
    } else {
        EXPECT_EQ(Levels.back(), -INFINITY);
        EXPECT_EQ(Ramp.heard(), -INFINITY);
    }
}

const MoveCase MoveCases[] = {
    {"UpAtTheRise", -40, -6, false, 1000, -30},
    {"UpToTheSettingAndNoFurther", -40, -20, false, 3000, -20},
    {"AboveTheCeilingIsTheCeiling", -12, 6, false, 2000, -6},
    {"DownAtOnce", -6, -40, false, 6, -40},
    {"DownBelowSilenceWithinTheDeclick", -6, -80, false, 7, -80},
    {"AMuteWithinTheDeclick", -6, -6, true, 6, -INFINITY},
    {"AnUnmuteFromSilence", -INFINITY, -20, false, 1000, -50},
};
INSTANTIATE_TEST_SUITE_P(, RampMoves, testing::ValuesIn(MoveCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LevelRamp, ANewSettingTurnsItWhereverItIs) {
    safe::LevelRamp Ramp(Rate, 10, 0, -40);
    Ramp.set(0, false);
    Heard(Ramp, 48000);  // half way to -20
    Ramp.set(-50, false);
    EXPECT_NEAR(Heard(Ramp, 480).back(), -50, 0.01);
    Ramp.set(NAN, false);  // says nothing: the level stays
    EXPECT_EQ(Ramp.target(), -50);
    Ramp.set(-6, true);
    Ramp.set(-6, false);  // muted and back before a frame: still a rise from where it was
    EXPECT_NEAR(Heard(Ramp, 4800).back(), -49, 0.01);
}

// A stream that starts after a second of silence fades in from silence; shorter gaps do not.
TEST(LevelRamp, TheFirstSoundAfterASecondOfSilenceRisesFromSilence) {
    safe::LevelRamp Ramp(Rate, 10, 0, -20);
    Heard(Ramp, 47000, 0.0f);
    EXPECT_NEAR(Heard(Ramp, 10).back(), -20, 1e-6) << "less than a second: as it was";
    Heard(Ramp, 48000, 0.0f);
    EXPECT_EQ(Ramp.heard(), -INFINITY);
    Heard(Ramp, 96000, 0.0f);
    EXPECT_EQ(Ramp.heard(), -INFINITY) << "waiting silent, not rising meanwhile";
    const std::vector<double> Levels = Heard(Ramp, 48000);
    EXPECT_NEAR(Levels.front(), -60, 0.01);
    EXPECT_NEAR(Levels.back(), -50, 0.01);
}

// An output that starts, or is un-muted, in silence rises only once sound comes, so the sound
// starts from silence however soon it comes.
TEST(LevelRamp, FromSilenceTheRiseWaitsForTheSound) {
    safe::LevelRamp Ramp(Rate, 10, 0, -INFINITY);
    Ramp.set(-20, false);
    Heard(Ramp, 24000, 0.0f);
    EXPECT_NEAR(Heard(Ramp, 10).front(), -60, 0.01);
}

}  // namespace
