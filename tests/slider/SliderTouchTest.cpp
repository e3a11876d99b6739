/*
 * Drives the two sliders with simulated fingers, alone, together and beside the mouse, and
 * compares handle and target after the events. One finger must give the same trace as the mouse.
 * With several, a press restarts the hold-off of its own slider only, and a lift or a cancel stops
 * just the sliders concerned. Time passes only through the rig's manual clock, so the expected
 * positions are exact.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTouchEvent>
#include <memory>
#include <utility>
#include <vector>

#include "PointerRouter.h"
#include "TwoSliders.h"

namespace {

// A's (20, 200) and B's (20, 200), in window coordinates.
constexpr QPoint OnA(30, 210);
constexpr QPoint OnB(130, 210);

struct TouchRig : TwoSliders {
    // Qt leaves the test's device to the test to delete.
    std::unique_ptr<QPointingDevice> Screen{QTest::createTouchDevice()};

    // The returned sequence sends its event when it is destroyed, at the end of the statement.
    // Calls chained in one statement therefore arrive as a single touch event, and separate
    // statements as separate ones.
    QTest::QTouchEventSequence Touch() { return QTest::touchEvent(Handle(), Screen.get()); }
    // Gives both sliders one timer event, however long the time step: Tick(150) moves a handle by
    // one step, not ten.
    void Tick(std::uint32_t Milliseconds) {
        Clock.Advance(Milliseconds);
        A->TimerTick();
        B->TimerTick();
    }
    // The handle's top comes first, then the target's.
    std::pair<int, int> StateOf(const TSlider& Slider) const {
        return {Slider.HandleTop(), Slider.TargetTop()};
    }
};

// The same gesture by mouse and by one finger: press, a wait, a drag above, ticks, release.
std::vector<std::pair<int, int>> TraceOf(bool ByFinger) {
    // A fresh rig starts both traces from the same clock value and handle position. It is gone
    // when the function returns, so the two runs never have two manual clocks alive at once.
    TouchRig Rig;
    std::vector<std::pair<int, int>> Trace;
    const auto Press = [&](QPoint At) {
        if (ByFinger)
            Rig.Touch().press(0, At);
        else
            QTest::mousePress(Rig.Handle(), Qt::LeftButton, {}, At);
    };
    const auto Move = [&](QPoint At) {
        if (ByFinger)
            Rig.Touch().move(0, At);
        else
            QTest::mouseMove(Rig.Handle(), At);
    };
    const auto Release = [&](QPoint At) {
        if (ByFinger)
            Rig.Touch().release(0, At);
        else
            QTest::mouseRelease(Rig.Handle(), Qt::LeftButton, {}, At);
    };
    Press(OnA);
    for (int Step = 0; Step < 20; ++Step) {
        Rig.Tick(15);
        Trace.push_back(Rig.StateOf(*Rig.A));
    }
    // Right of both sliders, so only the hold on A can carry the drag. The new target is 43, and
    // the climb spans the change of speed 700 ms after the press: 26 ticks of 1 pixel, then 34 of
    // 2, from 193 to 99. The release thus catches the handle still moving.
    Move(QPoint(200, 60));
    for (int Step = 0; Step < 60; ++Step) {
        Rig.Tick(15);
        Trace.push_back(Rig.StateOf(*Rig.A));
    }
    Release(QPoint(200, 60));
    Rig.Tick(15);
    Trace.push_back(Rig.StateOf(*Rig.A));
    return Trace;
}

TEST(SliderTouch, OneFingerMovesASliderExactlyAsTheMouseDoes) {
    const auto ByMouse = TraceOf(false);
    EXPECT_EQ(TraceOf(true), ByMouse);
    // Guards against two equal traces in which nothing moved: seven ticks are held off, then
    // thirteen bring the handle from 1 to 193.
    EXPECT_EQ(ByMouse[19], std::make_pair(193, 193));
}

TEST(SliderTouch, TwoFingersDriveTwoSlidersEachWithItsOwnHoldOff) {
    TouchRig Rig;
    // B first goes down, so that a finger can send it up.
    QTest::mousePress(Rig.Handle(), Qt::LeftButton, {}, QPoint(130, 217));
    Rig.Tick(120);
    for (int Step = 0; Step < 20; ++Step) Rig.Tick(15);
    QTest::mouseRelease(Rig.Handle(), Qt::LeftButton, {}, QPoint(130, 217));
    ASSERT_EQ(Rig.StateOf(*Rig.B), std::make_pair(200, 200));
    // Makes B's mouse press long past. If the finger's press did not restart B's timing, B would
    // move at the next tick, and by the faster upward step.
    Rig.Tick(1000);

    Rig.Touch().press(0, OnA);
    Rig.Clock.Advance(60);
    // Finger 0 is reported as still down in the same event that brings finger 1. B's handle goes
    // up one pixel at once, from 200 to 199.
    Rig.Touch().stationary(0).press(1, QPoint(130, 37));
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(1, 193));
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(199, 20));

    Rig.Tick(60);  // 120 ms after the first finger, 60 after the second
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(16, 193));
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(199, 20));
    Rig.Tick(60);
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(31, 193));
    // B's own 120 ms are now over, and its first step up is the slow one of 1 pixel, while A goes
    // down by 15.
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(198, 20));
}

TEST(SliderTouch, ASecondFingerOnTheSameSliderIsANewPressAndEitherLiftStopsIt) {
    TouchRig Rig;
    Rig.Touch().press(0, OnA);
    Rig.Clock.Advance(100);
    Rig.Touch().stationary(0).press(1, QPoint(30, 110));
    // The second press moves the handle one more pixel, from 1 to 2, and replaces the target: 100
    // - 7 = 93.
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(2, 93));
    Rig.Tick(100);  // 200 ms after the first finger, but 100 after the second: held off
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(2, 93));

    Rig.Touch().release(0, OnA).stationary(1);
    // The lift stops the slider where it is, although finger 1 still rests on it.
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(2, 2));
    Rig.Touch().move(1, QPoint(30, 60));  // the finger still down drags the slider on
    EXPECT_EQ(Rig.A->TargetTop(), 43);
}

TEST(SliderTouch, AFingerSteersItsSliderFromOutsideIt) {
    TouchRig Rig;
    Rig.Touch().press(0, OnA);
    Rig.Touch().move(0, QPoint(30, -5000));
    EXPECT_EQ(Rig.A->TargetTop(), 0);
    Rig.Touch().move(0, QPoint(130, 5000));
    EXPECT_EQ(Rig.A->TargetTop(), 234);
    EXPECT_EQ(Rig.B->TargetTop(), 0);
}

TEST(SliderTouch, LiftingOneFingerStopsOnlyItsSlider) {
    TouchRig Rig;
    Rig.Touch().press(0, OnA).press(1, OnB);
    Rig.Tick(150);
    Rig.Touch().release(0, OnA).stationary(1);
    // Both handles took one step in the tick, from 1 to 16; only A's target then drops to its
    // handle.
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(16, 16));
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(16, 193));
}

TEST(SliderTouch, ACancelledTouchReleasesEverySliderItHeld) {
    TouchRig Rig;
    Rig.Touch().press(0, OnA).press(1, OnB);
    QTouchEvent Cancel(QEvent::TouchCancel, Rig.Screen.get());
    // Delivered straight to the widget and handled before the call returns, so the event can live
    // on the stack.
    QApplication::sendEvent(Rig.Window.Widget(), &Cancel);
    EXPECT_EQ(Rig.StateOf(*Rig.A), std::make_pair(1, 1));
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(1, 1));
    // Stopped sliders alone would not show that the router has also forgotten the fingers.
    EXPECT_TRUE(PointerRouter::Of(*Rig.Window.Widget()).HoldingFingers().empty());
}

TEST(SliderTouch, TheMouseKeepsItsOwnCaptureBesideAFinger) {
    TouchRig Rig;
    Rig.Touch().press(0, OnA);
    QTest::mousePress(Rig.Handle(), Qt::LeftButton, {}, OnB);
    QTest::mouseMove(Rig.Handle(), QPoint(30, -5000));  // over A's column, far above
    EXPECT_EQ(Rig.B->TargetTop(), 0);
    EXPECT_EQ(Rig.A->TargetTop(), 193);
    QTest::mouseRelease(Rig.Handle(), Qt::LeftButton, {}, QPoint(30, -5000));
    EXPECT_EQ(Rig.StateOf(*Rig.B), std::make_pair(1, 1));
    EXPECT_EQ(Rig.A->TargetTop(), 193);
    // After the mouse has come and gone, the finger must still hold A.
    Rig.Touch().move(0, QPoint(30, 60));
    EXPECT_EQ(Rig.A->TargetTop(), 43);
}

}  // namespace
