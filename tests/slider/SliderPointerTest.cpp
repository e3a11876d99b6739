/*
 * Sends real Qt mouse and touch events to a window with two sliders and checks which slider reacts
 * and where it is then heading. A left press or a finger holds its slider until release, wherever
 * the pointer goes. A right press does not, so its release reaches whichever slider lies under the
 * pointer, if any.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "TwoSliders.h"

namespace {

TEST(SliderPointer, LeftDragSteersFromOutsideTheSliderAndReleaseAnywhereStops) {
    TwoSliders Rig;
    QTest::mousePress(Rig.Handle(), Qt::LeftButton, {}, QPoint(30, 210));
    // Window row 210 is row 200 of the slider, and the handle centres on it: 200 - 7 = 193. The
    // press itself moves the handle one pixel.
    EXPECT_EQ(Rig.A->TargetTop(), 193);
    EXPECT_EQ(Rig.A->HandleTop(), 1);

    QTest::mouseMove(Rig.Handle(), QPoint(30, -5000));
    EXPECT_EQ(Rig.A->TargetTop(), 0);
    QTest::mouseMove(Rig.Handle(), QPoint(130, 5000));
    EXPECT_EQ(Rig.A->TargetTop(), 234);

    QTest::mouseRelease(Rig.Handle(), Qt::LeftButton, {}, QPoint(-100, 5000));
    // Stopping means that the target becomes the handle's present top, still 1 because no tick has
    // run.
    EXPECT_EQ(Rig.A->TargetTop(), 1);
    EXPECT_EQ(Rig.B->TargetTop(), 0);
}

TEST(SliderPointer, RightPressTravelsOnUnlessReleasedOverASlider) {
    TwoSliders Rig;
    QTest::mousePress(Rig.Handle(), Qt::RightButton, {}, QPoint(130, 210));
    QTest::mouseRelease(Rig.Handle(), Qt::RightButton, {}, QPoint(300, 150));
    Rig.Clock.Advance(120);
    Rig.B->TimerTick();
    // The hold-off has just ended at 120 ms, so this tick takes one downward step: 1 + 15.
    ASSERT_EQ(Rig.B->HandleTop(), 16);
    EXPECT_EQ(Rig.B->TargetTop(), 193);  // released where no slider is: B travels on

    QTest::mousePress(Rig.Handle(), Qt::RightButton, {}, QPoint(30, 210));
    QTest::mouseRelease(Rig.Handle(), Qt::RightButton, {}, QPoint(130, 100));

    EXPECT_EQ(Rig.A->TargetTop(), 193);  // A travels on
    EXPECT_EQ(Rig.B->TargetTop(), 16);   // the release over B stopped B
}

TEST(SliderPointer, TouchActsAsALeftPressDragAndRelease) {
    TwoSliders Rig;
    // Qt leaves the test's device to the test to delete.
    const std::unique_ptr<QPointingDevice> Screen(QTest::createTouchDevice());

    QTest::touchEvent(Rig.Handle(), Screen.get()).press(0, QPoint(30, 210));
    EXPECT_EQ(Rig.A->TargetTop(), 193);
    QTest::touchEvent(Rig.Handle(), Screen.get()).move(0, QPoint(130, 60));
    // Row 60 of the window is row 50 of the slider, and 50 - 7 = 43.
    EXPECT_EQ(Rig.A->TargetTop(), 43);  // the touch keeps steering A, even over B
    QTest::touchEvent(Rig.Handle(), Screen.get()).release(0, QPoint(130, 60));
    EXPECT_EQ(Rig.A->TargetTop(), Rig.A->HandleTop());
    EXPECT_EQ(Rig.B->TargetTop(), 0);
}

}  // namespace
