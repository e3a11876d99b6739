// The output's delay: frames read back by the clock position they were captured at, one cycle
// behind whatever the order of the two sides in a cycle, and silence wherever nothing was
// captured, never a lap-old frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "safe/DelayLine.h"

namespace {

constexpr std::size_t Cycle = 4;

// A cycle's worth of two channels, each sample its frame's position on the clock, plus one so
// that silence is told apart.
std::vector<float> CycleAt(std::uint64_t Position) {
    std::vector<float> Samples;
    for (std::uint64_t Frame = Position; Frame < Position + Cycle; ++Frame)
        Samples.insert(Samples.end(), 2, static_cast<float>(Frame + 1));
    return Samples;
}

// What the output reads for the cycle at Position: the frame each sample came from, 0 silence.
std::vector<float> Read(const safe::DelayLine& Line, std::uint64_t Position) {
    std::vector<float> Out(Cycle * 2, -1.0f);
    Line.read(Position - Cycle, Out.data(), Cycle);
    return Out;
}

TEST(DelayLine, ReadsOneCycleBehindWhicheverSideRunsFirst) {
    safe::DelayLine Line(2, 16);
    for (std::uint64_t Position = 100; Position < 140; Position += Cycle) {
        const bool OutputFirst = Position % 3 == 0;
        std::vector<float> Out;
        if (OutputFirst) Out = Read(Line, Position);
        Line.write(Position, CycleAt(Position).data(), Cycle);
        if (!OutputFirst) Out = Read(Line, Position);
        if (Position == 100)
            EXPECT_EQ(Out, std::vector<float>(Cycle * 2, 0.0f)) << "nothing before the start";
        else
            EXPECT_EQ(Out, CycleAt(Position - Cycle)) << "at " << Position;
    }
}

struct GapCase {
    const char* Name;
    std::uint64_t NextWrite;  // after cycles written at 0 .. 12
    std::uint64_t ReadAt;     // the position read, a cycle's worth
    std::vector<float> Expected;
};

void PrintTo(const GapCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class DelayLineGaps : public testing::TestWithParam<GapCase> {};

TEST_P(DelayLineGaps, ReadSilenceWhereNothingWasCaptured) {
    const GapCase& Case = GetParam();
    safe::DelayLine Line(2, 16);
    for (std::uint64_t Position = 0; Position <= 12; Position += Cycle)
        Line.write(Position, CycleAt(Position).data(), Cycle);
    Line.write(Case.NextWrite, CycleAt(Case.NextWrite).data(), Cycle);
    std::vector<float> Out(Cycle * 2, -1.0f);
    Line.read(Case.ReadAt, Out.data(), Cycle);
    EXPECT_EQ(Out, Case.Expected);
}

const std::vector<float> Silence(Cycle * 2, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayLineGaps,
    testing::Values(GapCase{"a missed cycle is silence, not the frames a lap before", 24, 16,
                            Silence},
                    GapCase{"the cycle after the gap is kept", 24, 24, CycleAt(24)},
                    GapCase{"frames pushed out by newer ones are gone", 24, 4, Silence},
                    GapCase{"ahead of what was captured", 16, 20, Silence},
                    GapCase{"a clock that jumps far starts again", 1000, 12, Silence},
                    GapCase{"a clock that goes back starts again", 2, 12, Silence},
                    GapCase{"and keeps what comes from there", 2, 2, CycleAt(2)}));

TEST(DelayLine, HalfACycleAheadReadsHalfSilence) {
    safe::DelayLine Line(2, 16);
    Line.write(8, CycleAt(8).data(), Cycle);
    std::vector<float> Out(Cycle * 2, -1.0f);
    Line.read(10, Out.data(), Cycle);
    EXPECT_EQ(Out, (std::vector<float>{11, 11, 12, 12, 0, 0, 0, 0}));
}

}  // namespace
