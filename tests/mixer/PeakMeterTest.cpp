// A peak meter's ballistics on a clock of the test's: a peak at once, standing 60 ms for the
// next, then a fall of 20 dB a second, a hold of 1.5 s, and a clip mark that stays until
// cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "mixer/PeakMeter.h"

namespace {

using namespace std::chrono_literals;
using mixer::PeakMeter;

const PeakMeter::Clock::time_point Start{100s};

TEST(PeakMeter, APeakShowsAtOnceAndFallsBackAt20DbASecond) {
    PeakMeter Meter;
    EXPECT_EQ(Meter.shown(Start), PeakMeter::Floor);
    EXPECT_FALSE(Meter.isFalling(Start));
    Meter.peak(-12, Start);
    EXPECT_DOUBLE_EQ(Meter.shown(Start), -12);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 60ms), -12);
    EXPECT_TRUE(Meter.isFalling(Start + 30ms));  // about to
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 560ms), -22);
    // A lower peak while it falls changes nothing; a higher one shows at once.
    Meter.peak(-30, Start + 160ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 160ms), -14);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 560ms), -22);
    Meter.peak(-6, Start + 600ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 600ms), -6);
    // Down to the floor, where it rests.
    EXPECT_EQ(Meter.shown(Start + 10s), PeakMeter::Floor);
    EXPECT_FALSE(Meter.isFalling(Start + 10s));
}

// Peaks of a steady sound, at a source's pace, some a little late and some gaps half as long
// again: once the pace is known from the first few, the bar stands still, and the window is
// told nothing new; once they stop it falls, within half a second.
TEST(PeakMeter, ASteadySoundShowsASteadyBarAtTheSourcesPace) {
    // Every 40 ms; and several at once each 170 ms cycle of a sound server, told as one.
    for (const auto Pace : {40ms, 170ms}) {
        PeakMeter Meter;
        Meter.peak(-20, Start);
        const PeakMeter::Reading First = Meter.reading(Start);
        auto At = Start;
        for (int Count = 1; Count <= 50; ++Count) {
            // Some late, and some of the bursts at half the pace, as a server's cycles vary.
            const auto Next = Start + Count * Pace + (Count % 3 == 0 ? 15ms : 0ms) -
                              (Count % 5 == 0 ? Pace / 2 : 0ms);
            if (Count > 6) {
                EXPECT_EQ(Meter.reading(Next - 1ms), First)
                    << Pace.count() << " ms, peak " << Count;
            }
            // As a real tone's peaks are: the same but in their fourth decimal.
            Meter.peak(Count % 2 ? -20.0003 : -19.9998, At = Next);
        }
        EXPECT_LE(Meter.reading(At + 600ms).shown, -22) << Pace.count();
    }
}

TEST(PeakMeter, TheHighestPeakIsHeldForASecondAndAHalfThenFollowsTheMeterDown) {
    PeakMeter Meter;
    Meter.peak(-3, Start);
    Meter.peak(-20, Start + 1s);
    EXPECT_DOUBLE_EQ(Meter.held(Start + 1400ms), -3);
    EXPECT_DOUBLE_EQ(Meter.held(Start + 2s), -13);  // 0.5 s past the hold, 10 dB down
    // Never below what the meter shows.
    Meter.peak(-8, Start + 2s);
    EXPECT_DOUBLE_EQ(Meter.held(Start + 2s), -8);
    EXPECT_TRUE(Meter.isFalling(Start + 3s));
}

TEST(PeakMeter, APeakAtFullScaleMarksItClippedUntilCleared) {
    PeakMeter Meter;
    Meter.peak(-0.1, Start);
    EXPECT_FALSE(Meter.isClipped());
    Meter.peak(0, Start + 10ms);
    EXPECT_TRUE(Meter.isClipped());
    Meter.peak(-40, Start + 10s);
    EXPECT_TRUE(Meter.isClipped());  // long after, still marked
    Meter.clearClip();
    EXPECT_FALSE(Meter.isClipped());
    Meter.peak(INFINITY, Start + 11s);
    EXPECT_TRUE(Meter.isClipped());
    Meter.reset();
    EXPECT_FALSE(Meter.isClipped());
    EXPECT_EQ(Meter.shown(Start + 11s), PeakMeter::Floor);
}

// A device that tells its meter only on a change: the meter falls back to the newest level and
// rests there, still, until the next.
TEST(PeakMeter, ALevelToldIsWhereTheMeterRests) {
    PeakMeter Meter;
    Meter.peak(-3, Start);
    Meter.level(-16, Start + 160ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 160ms), -5);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 5s), -16);
    EXPECT_FALSE(Meter.isFalling(Start + 5s));
    Meter.level(-40, Start + 5s);
    EXPECT_TRUE(Meter.isFalling(Start + 5s));
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 10s), -40);
    EXPECT_FALSE(Meter.isFalling(Start + 10s));
}

TEST(PeakMeter, NothingThatIsNoPeakMovesIt) {
    PeakMeter Meter;
    Meter.peak(-12, Start);
    Meter.peak(NAN, Start);
    Meter.peak(-INFINITY, Start);
    EXPECT_DOUBLE_EQ(Meter.shown(Start), -12);
    // A clock that steps back lets nothing fall.
    EXPECT_DOUBLE_EQ(Meter.shown(Start - 1s), -12);
}

}  // namespace
