/*
 * Checks the slider trace from the words of a command line to the text it gives. Words splits a
 * line, ParseTraceArguments turns the words into a request, and WriteTrace writes the request's
 * options as CSV, which is compared whole or by chosen rows. Two tables drive the parameterized
 * tests, one of gestures with their rows and one of mistakes with their exact messages. The
 * remaining tests cover option spelling, motion profiles, the row bound and late starts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Trace.h"
#include "TraceArguments.h"

namespace {

// Splits at white space only, with no quoting, so an argument containing a space cannot be written
// in these tests.
std::vector<std::string> Words(const std::string& Line) {
    std::istringstream In(Line);
    std::vector<std::string> All;
    for (std::string Word; In >> Word;) All.push_back(Word);
    return All;
}

// Uses EXPECT because ASSERT needs a function that returns void. A line that does not parse thus
// fails with the parser's message, and the test goes on with whatever was written.
std::string TraceOf(const std::string& Line) {
    const TTraceRequest Request = ParseTraceArguments(Words(Line));
    EXPECT_EQ(Request.What, TTraceRequest::TWhat::Trace) << Request.Message;
    std::ostringstream Csv;
    EXPECT_TRUE(WriteTrace(Request.Options, Csv));
    return Csv.str();
}

// The press itself moves the handle from 0 to 1, and the target is 200 - 7 = 193. Timer events
// come every 15 ms; the first to move the handle is at 120, by 15 pixels. At 285 it stands at 181,
// and a full step would reach 196, so the last step stops at 193.
const std::string WorkedExample =
    "ms,handle_top,target_top,phase\n"
    "0,1,193,held off\n15,1,193,held off\n30,1,193,held off\n45,1,193,held off\n"
    "60,1,193,held off\n75,1,193,held off\n90,1,193,held off\n105,1,193,held off\n"
    "120,16,193,down\n135,31,193,down\n150,46,193,down\n165,61,193,down\n180,76,193,down\n"
    "195,91,193,down\n210,106,193,down\n225,121,193,down\n240,136,193,down\n"
    "255,151,193,down\n270,166,193,down\n285,181,193,down\n300,193,193,rest\n";

TEST(SliderTrace, WorkedExampleRowByRow) {
    EXPECT_EQ(TraceOf("press 200 @0"), WorkedExample);
}

// The start is 100 below 2^32, so the counter passes through 0 between the rows at 90 and 105,
// while the handle is still held off. Elapsed times must come from unsigned differences for the
// trace to stay the same.
TEST(SliderTrace, SameTraceWhenTheCounterWrapsAMomentIn) {
    EXPECT_EQ(TraceOf("--clock-start 4294967196 press 200 @0"), WorkedExample);
}

struct TraceCase {
    const char* Name;
    const char* Arguments;
    std::vector<std::string> Rows;  // rows the trace must have, in this order
    const char* LastRow;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct; without it a failure would show the case as raw bytes.
void PrintTo(const TraceCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SliderTraceCases : public testing::TestWithParam<TraceCase> {};

TEST_P(SliderTraceCases, GiveTheirTrace) {
    const std::string Csv = TraceOf(GetParam().Arguments);
    std::size_t From = 0;
    for (const std::string& Row : GetParam().Rows) {
        // The newlines on both sides make the match a whole row, so "50,1,1,rest" cannot match
        // inside "150,1,1,rest". The header line supplies the newline before the first row.
        const std::size_t At = Csv.find("\n" + Row + "\n", From);
        ASSERT_NE(At, std::string::npos) << "no row " << Row << " after offset " << From << " in\n"
                                         << Csv;
        // Moves past the leading newline only. The newline that ends this row can then begin the
        // next match, so neighbouring rows are found, while a row listed twice must occur twice.
        From = At + 1;
    }
    // The trace ends in a newline, so the search starts one character before it to find the end of
    // the row before. This also pins where the trace stops.
    const std::string Last = Csv.substr(Csv.rfind('\n', Csv.size() - 2) + 1);
    EXPECT_EQ(Last, std::string(GetParam().LastRow) + "\n");
}

// In the climb, the press at 1000 moves the handle from 234 to 233 at once. Slow steps of 1 pixel
// run from 1125 to 1695, 232 down to 194; then steps of 2 take 96 timer events, 1440 ms, from 192
// at 1710 to 0 at 3150. With height 10 the lowest target is 10 - 15 = -5, hence the negative rows.
// Times count from the first step, so a release at 5 is traced at 0.
const TraceCase TraceCases[] = {
    {"ShortTapMovesOnePixel", "press 200 @0 release @50", {"45,1,193,held off"}, "50,1,1,rest"},
    {"HoldAboveClimbsSlowThenFast",
     "press 1000 @0 press 0 @1000",
     {"345,234,234,rest", "1000,233,0,held off", "1110,233,0,held off", "1125,232,0,up slow",
      "1695,194,0,up slow", "1710,192,0,up fast"},
     "3150,0,0,rest"},
    {"DragReversesUpwardAfter700",
     "press 1000 @0 drag 7 @800",
     {"795,234,234,rest", "800,234,0,up fast", "810,232,0,up fast"},
     "2550,0,0,rest"},
    {"PeriodOption",
     "--period 30 press 200 @0",
     {"90,1,193,held off", "120,16,193,down", "150,31,193,down"},
     "480,193,193,rest"},
    {"ShortSliderTargetsBelowZero",
     "--height 10 press 0 @0",
     {"0,-1,-5,held off"},
     "165,-5,-5,rest"},
    {"ReleaseAlreadyRestingEndsAtOnce", "release @5", {}, "0,0,0,rest"},
};

// The names become part of the test names, so they must be unique within the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(, SliderTraceCases, testing::ValuesIn(TraceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct MistakeCase {
    const char* Name;
    const char* Arguments;
    const char* Message;
};

void PrintTo(const MistakeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SliderTraceMistakes : public testing::TestWithParam<MistakeCase> {};

// Compares the whole message, so any change to the parser's wording has to be made in the table
// too.
TEST_P(SliderTraceMistakes, AreNamedWithTheirStep) {
    const TTraceRequest Request = ParseTraceArguments(Words(GetParam().Arguments));
    EXPECT_EQ(Request.What, TTraceRequest::TWhat::Mistake);
    EXPECT_EQ(Request.Message, GetParam().Message);
}

TEST(SliderTraceArguments, AValueAfterAnEqualsSignReadsAsTheNextWord) {
    const TTraceOptions Joined =
        ParseTraceArguments(Words("--height=300 --period=10 --max-rows=50 press 1 @0")).Options;
    const TTraceOptions Apart =
        ParseTraceArguments(Words("--height 300 --period 10 --max-rows 50 press 1 @0")).Options;
    // Checks the joined form against numbers first; comparing the two forms alone would also pass
    // if both were ignored and kept the defaults.
    EXPECT_EQ(Joined.Height, 300);
    EXPECT_EQ(Joined.Period, 10u);
    EXPECT_EQ(Joined.MaxRows, 50u);
    EXPECT_EQ(Apart.Height, Joined.Height);
    EXPECT_EQ(Apart.Period, Joined.Period);
    EXPECT_EQ(Apart.MaxRows, Joined.MaxRows);
}

// The profile's options trace a variant: here no hold-off and 40 pixels a tick down.
TEST(SliderTrace, ProfileOptionsTraceAVariant) {
    // The handle goes 1, 41, 81, 121, 161, and the next step stops at 193 instead of 201. With no
    // hold-off the first row already says down.
    EXPECT_EQ(TraceOf("--hold-off 0 --down-step=40 press 200 @0"),
              "ms,handle_top,target_top,phase\n"
              "0,1,193,down\n15,41,193,down\n30,81,193,down\n45,121,193,down\n"
              "60,161,193,down\n75,193,193,rest\n");
    // Each option gets a different number, so two options stored in each other's field would show.
    const fader::TickProfile Variant =
        ParseTraceArguments(Words("--hold-off 1 --slow-phase 2 --slow-step 3 --fast-step 4 "
                                  "--down-step 5 press 1 @0"))
            .Options.Profile;
    EXPECT_EQ(Variant.holdOffMs, 1u);
    EXPECT_EQ(Variant.slowPhaseMs, 2u);
    EXPECT_EQ(Variant.slowUpStep, 3);
    EXPECT_EQ(Variant.fastUpStep, 4);
    EXPECT_EQ(Variant.downStep, 5);
}

TEST(SliderTraceArguments, ShortHelpIsHelp) {
    EXPECT_EQ(ParseTraceArguments(Words("-h")).What, TTraceRequest::TWhat::Help);
    EXPECT_EQ(ParseTraceArguments(Words("--help")).What, TTraceRequest::TWhat::Help);
}

// The bound is the number of steps, the timer events between first and last step, 60000 / 15 =
// 4000 for the minute after, and one more. A late single step adds nothing, as time counts from
// the first step; the widest gap adds 4294967295 / 15 = 286331153.
TEST(SliderTrace, MostRowsCountEveryTimerEventFromTheFirstStepToAMinuteAfterTheLast) {
    const auto Most = [](const std::string& Line) {
        return MostRowsOf(ParseTraceArguments(Words(Line)).Options);
    };
    EXPECT_EQ(Most("press 200 @0"), 1u + 4000u + 1u);
    EXPECT_EQ(Most("release @100000000"), 1u + 4000u + 1u);
    EXPECT_EQ(Most("press 200 @0 release @4294967295"), 2u + 4294967295ull / 15 + 4000u + 1u);
}

// A gesture that starts late: the rows start at its first step, as they do for an early one
// that stands as far from a timer event.
TEST(SliderTrace, ALateFirstStepTracesAsAnEarlyOne) {
    // 4000000005 and 15 are both multiples of the 15 ms period, so both presses fall on a timer
    // event.
    EXPECT_EQ(TraceOf("press 200 @4000000005"), TraceOf("press 200 @15"));
}

// Steps are numbered from 1. The limits sit at the types' edges: 3000000000 is above the largest
// 32-bit int, 2147483647, and 4294967296 is one more than a 32-bit unsigned time can hold.
const MistakeCase MistakeCases[] = {
    {"UnknownStep", "press 200 @0 jump 5 @9",
     "step 2 \"jump\": unknown step; steps are press Y @MS, drag Y @MS, release @MS"},
    {"TimeGoesBackwards", "press 200 @350 drag 40 @100",
     "step 2 \"drag 40 @100\": its time 100 comes before the step before it, at 350"},
    {"NotANumber", "press 2x @0", "step 1 \"press 2x @0\": \"2x\" is not a whole number"},
    {"DoesNotFit", "press 3000000000 @0",
     "step 1 \"press 3000000000 @0\": \"3000000000\" does not fit"},
    {"TimeDoesNotFit", "release @4294967296",
     "step 1 \"release @4294967296\": \"4294967296\" does not fit"},
    {"TimeWithoutAt", "press 200 0", "step 1 \"press 200 0\": its time must be written @MS"},
    {"Incomplete", "press 200", "step 1 \"press 200\": incomplete; it is press Y @MS"},
    {"UnknownOption", "--speed 3 press 1 @0", "--speed: unknown option; see --help"},
    {"NegativeHeight", "--height -1 press 1 @0", "--height: the height cannot be below 0"},
    {"ZeroPeriod", "--period 0 press 1 @0", "--period: must be at least 1"},
    {"OptionWithoutValue", "--height", "--height: needs a value"},
    {"NoSteps", "--height 100", "no steps; see --help"},
    {"StepOfNoPixels", "--slow-step 0 press 1 @0", "--slow-step: must be at least 1 pixel"},
    {"HoldOffNotANumber", "--hold-off=soon press 1 @0",
     "--hold-off: \"soon\" is not a whole number"},
    {"RowLimitNotANumber", "--max-rows=many press 1 @0",
     "--max-rows: \"many\" is not a whole number"},
};

INSTANTIATE_TEST_SUITE_P(, SliderTraceMistakes, testing::ValuesIn(MistakeCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
