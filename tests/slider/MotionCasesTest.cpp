/*
 * Pins down the slider's motion rules to the pixel and the millisecond. One test compares the
 * whole trace of a long press; the others are a table of gestures, each with its slider height and
 * clock start, played on a fresh rig by a single parameterized test that leaves the checking to
 * the expectations inside the gesture. The expected numbers depend on one another through the
 * handle's position, so a change to a step, a delay or a tick time shifts those after it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Gesture.h"

namespace {

// The int limits serve as pointer heights: on the 249-pixel slider MinInt must still give target 0
// and MaxInt target 234, so working out the target must not overflow.
constexpr int MinInt = std::numeric_limits<int>::min();
constexpr int MaxInt = std::numeric_limits<int>::max();
// A clock start from which the counter reaches zero after the given time: with BeforeWrap(2000),
// an event at 1999 sees the highest 32-bit value and one at 2000 sees 0.
constexpr std::uint32_t BeforeWrap(std::uint32_t Milliseconds) {
    return 0u - Milliseconds;
}
// With this height the lowest handle top is 234, which is 15 less.
constexpr int DemoHeight = 249;

TEST(SliderMotion, PressBelowTravelsDownAfterTheHoldOff) {
    MotionRig Rig(DemoHeight);
    // The target is the pointer's height less 7, so 200 gives 193. The press moves one pixel at
    // once, the ticks at 15 to 105 ms are held off, and from 120 ms each tick adds 15.
    const auto Trace = Play(Rig, 0, Gesture().Press(0, 200).TicksTo(330));

    // The press itself, then one tick every 15 ms.
    const std::vector<int> Expected = {1,  1,  1,   1,   1,   1,   1,   1,   16,  31,  46, 61,
                                       76, 91, 106, 121, 136, 151, 166, 181, 193, 193, 193};
    EXPECT_EQ(Trace, Expected);
    // The last step is cut short: from 181 just 12 pixels remain, so the handle lands on 193 at
    // 300 ms and stays.
    EXPECT_EQ(Rig.Slider->TargetTop(), 193);
    // One for the press and 13 for the ticks that moved the handle; held-off ticks and those at
    // rest ask for none.
    EXPECT_EQ(Rig.Repaints(), 14);
    // A move invalidates the slider's whole rectangle, not just the strip the handle crossed.
    for (const TRect& Rect : Rig.Parent.Invalidated) EXPECT_EQ(Rect, Rig.Slider->BoundsRect());
}

struct MotionCase {
    const char* Name;
    int Height;
    std::uint32_t ClockStart;
    Gesture Steps;
};

// Brings a 249-pixel slider's handle to rest at 100, by 300 ms.
Gesture RestingAt100() {
    // The target is 107 less 7. The handle goes to 1 on the press, to 16 at 120 ms, to 91 at 195
    // ms and takes the last 9 pixels at 210 ms. Cases that go on from here press later, which
    // starts a new hold-off.
    return Gesture().Press(0, 107).TicksTo(300).Release(300).Expect(100, 100);
}

// Upward travel is slower than downward: one pixel a tick up to and including 700 ms after the
// press, then two, against 15 downward at any time. In HoldAboveClimbsSlowlyThenFaster the press
// at 1000 takes 100 to 99, the 39 ticks from 1120 to 1690 bring 60, the tick at 1700 gives 59 and
// the one at 1715 gives 57. A release makes the handle's position the target but leaves the press
// time alone, so a later drag moves on the next tick with no new hold-off.
const MotionCase Cases[] = {
    {"NewSliderRests", DemoHeight, 0, Gesture().Tick(0).Tick(5000).Expect(0, 0).ExpectRepaints(0)},

    {"PressOnTargetRestartsTheClockOnly", DemoHeight, 0,
     Gesture()
         .Press(1000, 7)
         .Expect(0, 0)
         .ExpectRepaints(0)
         .Drag(1050, 107)
         .Expect(0, 100)
         .Tick(1110)
         .Expect(0, 100)  // held off: the clock counts from 1000, not from 0
         .Tick(1120)
         .Expect(15, 100)
         .ExpectRepaints(1)},

    {"ShortTapMovesOnePixel", DemoHeight, 0,
     Gesture()
         .Press(1000, 200)
         .Expect(1, 193)
         .Release(1100)
         .Expect(1, 1)
         .TicksTo(2000)
         .Expect(1, 1)
         .ExpectRepaints(1)},

    {"HoldAboveClimbsSlowlyThenFaster", DemoHeight, 0,
     RestingAt100()
         .Press(1000, 59)
         .Expect(99, 52)
         .Tick(1105)
         .Expect(99, 52)
         .Tick(1120)
         .Expect(98, 52)
         .TicksTo(1690)
         .Expect(60, 52)
         .Tick(1700)
         .Expect(59, 52)  // 700 ms is still the slow phase
         .Tick(1715)
         .Expect(57, 52)
         .TicksTo(1745)
         .Expect(53, 52)
         .Tick(1760)
         .Expect(52, 52)  // one pixel left
         .Tick(1775)
         .Expect(52, 52)},

    {"HoldBelowDropsFastLastStepTheRest", DemoHeight, 0,
     Gesture()
         .Press(1000, 57)
         .Expect(1, 50)
         .Tick(1119)
         .Expect(1, 50)
         .Tick(1120)
         .Expect(16, 50)
         .Tick(1135)
         .Expect(31, 50)
         .Tick(1150)
         .Expect(46, 50)
         .Tick(1165)
         .Expect(50, 50)
         .Tick(1180)
         .Expect(50, 50)
         .ExpectRepaints(5)},

    {"PointerFarAboveTargetsTheTop", DemoHeight, 0,
     Gesture().Press(1000, -50).Expect(0, 0).ExpectRepaints(0).Drag(1010, MinInt).Expect(0, 0)},

    {"PointerFarBelowTargetsTheLowestTop", DemoHeight, 0,
     Gesture()
         .Press(1000, 1000)
         .Expect(1, 234)
         .Drag(1010, MaxInt)
         .Expect(1, 234)
         .Drag(1020, MinInt)
         .Expect(1, 0)},

    {"ControlShorterThanTheHandleTargetsBelowZero", 10, 0,
     Gesture()
         .Press(1000, 0)
         .Expect(-1, -5)
         .Drag(1010, MaxInt)
         .Expect(-1, -5)
         .Drag(1020, MinInt)
         .Expect(-1, -5)
         .Tick(1120)
         .Expect(-2, -5)
         .TicksTo(1165)
         .Expect(-5, -5)},

    {"DragPastTheHandleReversesAtThePhasesRate", DemoHeight, 0,
     Gesture()
         .Press(1000, 207)
         .TicksTo(1300)
         .Expect(196, 200)
         .Drag(1305, 107)
         .Expect(196, 100)
         .Tick(1315)
         .Expect(195, 100)
         .TicksTo(1690)
         .Expect(170, 100)
         .Tick(1705)
         .Expect(168, 100)
         .Drag(1710, 207)
         .Tick(1720)
         .Expect(183, 200)
         .Drag(1725, 107)
         .Tick(1735)
         .Expect(181, 100)},

    {"DragWithoutPressCountsFromTheOldPress", DemoHeight, 0,
     Gesture()
         .Tick(5000)
         .Expect(0, 0)
         .Hover(5000, 200)
         .Expect(0, 0)
         .Drag(5010, 107)
         .Expect(0, 100)
         .ExpectRepaints(0)
         .Tick(5015)
         .Expect(15, 100)},

    {"ReleaseInTheHoldOffStopsThenDragResumes", DemoHeight, 0,
     Gesture()
         .Press(1000, 207)
         .Expect(1, 200)
         .Release(1050)
         .Expect(1, 1)
         .TicksTo(2000)
         .Expect(1, 1)
         .ExpectRepaints(1)
         .Drag(2010, 107)
         .Expect(1, 100)
         .Tick(2015)
         .Expect(16, 100)},

    {"ReleaseInTravelStops", DemoHeight, 0,
     Gesture()
         .Press(1000, 207)
         .TicksTo(1150)
         .Expect(46, 200)
         .Release(1160)
         .Expect(46, 46)
         .TicksTo(2000)
         .Expect(46, 46)
         .ExpectRepaints(4)},

    {"ReleaseOfAnotherButtonStopsWhileLeftHeld", DemoHeight, 0,
     Gesture()
         .Press(1000, 207)
         .TicksTo(1135)
         .Expect(31, 200)
         .Release(1140, mbRight, {ssLeft})
         .Expect(31, 31)
         .TicksTo(1500)
         .Expect(31, 31)
         .Drag(1510, 107)
         .Expect(31, 100)
         .Tick(1525)
         .Expect(46, 100)},

    {"RightAndMiddlePressesCountAsPresses", DemoHeight, 0,
     Gesture()
         .Press(1000, 207, mbRight)
         .Expect(1, 200)
         .Hover(1010, 20, {ssRight})
         .Expect(1, 200)
         .Press(1020, 107, mbMiddle)
         .Expect(2, 100)
         .Tick(1139)
         .Expect(2, 100)
         .Tick(1140)
         .Expect(17, 100)},

    {"DoubleClickIsTwoPresses", DemoHeight, 0,
     Gesture()
         .Press(1000, 207)
         .Expect(1, 200)
         .Release(1010)
         .DoublePress(1100, 207)
         .Expect(2, 200)
         .Tick(1200)
         .Expect(2, 200)  // the hold-off counts from the second press
         .Tick(1220)
         .Expect(17, 200)
         .ExpectRepaints(3)},

    {"PressJustBeforeTheWrapKeepsItsHoldOffAndSlowPhase", DemoHeight, BeforeWrap(2000),
     RestingAt100()
         .Press(1950, 58)
         .Expect(99, 51)
         .TicksTo(2055)
         .Expect(99, 51)  // across the wrap at 2000
         .Tick(2070)
         .Expect(98, 51)
         .Tick(2085)
         .Expect(97, 51)},

    {"WrapDuringTravelDoesNotFreezeTheHandle", DemoHeight, BeforeWrap(1200),
     Gesture()
         .Press(1000, 1000)
         .Expect(1, 234)
         .TicksTo(1210)
         .Expect(106, 234)
         .TicksTo(1500)
         .Expect(234, 234)},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MotionCase; without it, failures would show the raw bytes of the struct.
void PrintTo(const MotionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SliderMotionCases : public testing::TestWithParam<MotionCase> {};

TEST_P(SliderMotionCases, FollowsTheRules) {
    const MotionCase& Case = GetParam();
    // The rig and Play must get the same start, as event times are offsets from it and a slider
    // not yet pressed counts its time from there.
    MotionRig Rig(Case.Height, Case.ClockStart);
    Play(Rig, Case.ClockStart, Case.Steps);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, SliderMotionCases, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
