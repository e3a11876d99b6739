// A peak meter's ballistics on a clock of the test's: a peak at once, standing 60 ms for the
// next, then a fall of 20 dB a second, a hold of 1.5 s, and a clip mark that stays until
// cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iterator>

#include "mixer/PeakMeter.h"

namespace {

using namespace std::chrono_literals;
using mixer::PeakMeter;

const PeakMeter::Clock::time_point Start{100s};
const PeakMeter::Clock::time_point Rests = PeakMeter::Clock::time_point::max();

TEST(PeakMeter, APeakShowsAtOnceAndFallsBackAt20DbASecond) {
    PeakMeter Meter;
    EXPECT_EQ(Meter.shown(Start), PeakMeter::Floor);
    EXPECT_EQ(Meter.movesAt(Start), Rests);
    Meter.peak(-12, Start);
    EXPECT_DOUBLE_EQ(Meter.shown(Start), -12);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 60ms), -12);
    EXPECT_EQ(Meter.movesAt(Start + 30ms), Start + 60ms);  // at the end of its stand
    EXPECT_EQ(Meter.movesAt(Start + 100ms), Start + 100ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 560ms), -22);
    // A lower peak while it falls changes nothing; a higher one shows at once.
    Meter.peak(-30, Start + 160ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 160ms), -14);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 560ms), -22);
    Meter.peak(-6, Start + 600ms);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 600ms), -6);
    // Down to the floor, where it rests.
    EXPECT_EQ(Meter.shown(Start + 10s), PeakMeter::Floor);
    EXPECT_EQ(Meter.movesAt(Start + 10s), Rests);
}

// Peaks of a steady sound, at a source's pace, some a little late and some gaps half as long
// again: once the pace is known from the first few, the bar stands still, and the window is
// told nothing new; once they stop it falls, within the longest gap and a little more.
TEST(PeakMeter, ASteadySoundShowsASteadyBarAtTheSourcesPace) {
    struct Source {
        const char* name;
        std::chrono::milliseconds pace;
        int burst;  // peaks told together, a sound server's cycle (21 ms) apart
    };
    const Source Sources[] = {
        {"every 40 ms", 40ms, 1},
        {"several at once each 170 ms cycle, told as one", 170ms, 1},
        // As a sound server delivers the peaks of a stream of a long buffer: a dozen, then
        // nothing for up to a second, bursts that a count of the last gaps soon forgets.
        {"bursts of twelve up to a second apart", 700ms, 12},
    };
    for (const Source& Source : Sources) {
        PeakMeter Meter;
        Meter.peak(-20, Start);
        const PeakMeter::Reading First = Meter.reading(Start);
        // Gaps in tenths of the pace: some late, some bursts at half the pace, as a server's
        // cycles vary; the longest comes first, with the learning.
        const int Gaps[] = {14, 10, 5, 12, 8, 11, 10};
        auto At = Start, Burst = Start;
        for (int Count = 1; Count <= 50; ++Count) {
            Burst += Source.pace * Gaps[static_cast<std::size_t>(Count - 1) % std::size(Gaps)] / 10;
            for (int InBurst = 0; InBurst < Source.burst; ++InBurst) {
                const auto Told = Burst + InBurst * 21ms;
                if (Count > 1) {
                    EXPECT_EQ(Meter.reading(Told - 1ms), First)
                        << Source.name << ", peak " << Count << "." << InBurst;
                }
                // As a real tone's peaks are: the same but in their fourth decimal.
                Meter.peak(Count % 2 ? -20.0003 : -19.9998, At = Told);
            }
        }
        const auto LongestGap = Source.pace * 14 / 10;
        EXPECT_LE(Meter.reading(At + LongestGap + 200ms).shown, -22) << Source.name;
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
    // It stands as long as the longest gap between its peaks, a second, and a little more.
    EXPECT_EQ(Meter.movesAt(Start + 3s), Start + 3050ms);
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
    EXPECT_EQ(Meter.movesAt(Start + 5s), Rests);
    Meter.level(-40, Start + 5s);
    EXPECT_EQ(Meter.movesAt(Start + 5s), Start + 5s);
    EXPECT_DOUBLE_EQ(Meter.shown(Start + 10s), -40);
    EXPECT_EQ(Meter.movesAt(Start + 10s), Rests);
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
