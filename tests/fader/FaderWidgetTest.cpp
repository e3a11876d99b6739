// The fader as a widget, as a program on widgets uses it: real Qt mouse and touch events, its
// timer's events delivered as Qt delivers them, and a clock the test sets.
#include <fader/FaderWidget.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A fader of the demonstration's size in a window of its own, on a clock of the test's.
struct FaderRig {
    FaderRig() {
        Window.resize(200, 300);
        Fader->setGeometry(10, 10, 49, 249);
        // The lambda holds the rig's address, so a rig must stay where it was built; a later
        // change of Now is what the fader then reads.
        Fader->setClock([this] { return Now; });
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    // One event of the motion timer, Milliseconds after the last, as Qt delivers it; none
    // where the timer does not run.
    void Tick(std::uint32_t Milliseconds = 15) {
        Now += Milliseconds;
        auto* Timer = Fader->findChild<QTimer*>();
        if (!Timer->isActive()) return;
        // QTimer answers only an event that carries its own id. sendEvent returns after the timer
        // has handled it, so a test can read the handle's new place on its next line without
        // running an event loop.
        QTimerEvent Event(Timer->timerId());
        QApplication::sendEvent(Timer, &Event);
    }
    QPoint At(int Y) const { return QPoint(25, Y); }

    // Declared before Fader, whose initialiser takes its address; as the parent it also deletes
    // the fader.
    QWidget Window;
    fader::FaderWidget* Fader = new fader::FaderWidget(&Window);
    std::uint32_t Now = 5000;
};

TEST(FaderWidget, AHeldPressTravelsAtTheLimitedRateAndTheReleaseStopsIt) {
    FaderRig Rig;
    QSignalSpy Moved(Rig.Fader, &fader::FaderWidget::moved);
    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(200));
    // The press itself moves the handle one pixel, from 0 to 1. The target is the pointer less
    // half of the 15-pixel handle: 200 - 7 = 193.
    EXPECT_EQ(Rig.Fader->handleTop(), 1);
    EXPECT_EQ(Rig.Fader->targetTop(), 193);
    EXPECT_TRUE(Rig.Fader->isPressed());
    std::vector<int> Tops;
    for (int Tick = 0; Tick < 10; ++Tick) {
        Rig.Tick();
        Tops.push_back(Rig.Fader->handleTop());
    }
    // Seven ticks reach 105 ms and are held off; the eighth, at 120 ms, takes the first 15-pixel
    // step. The signal comes once for each change of place, the press's pixel included: 1, 16, 31
    // and 46.
    EXPECT_EQ(Tops, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 16, 31, 46}));
    EXPECT_EQ(Moved.count(), 4);

    QTest::mouseRelease(Rig.Fader, Qt::LeftButton, {}, Rig.At(200));
    Rig.Tick();
    EXPECT_EQ(Rig.Fader->handleTop(), 46);
    EXPECT_FALSE(Rig.Fader->isPressed());
}

TEST(FaderWidget, ALeftDragSteersFromOutsideAndTheLevelFollowsTheHandle) {
    FaderRig Rig;
    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(20));
    QTest::mouseMove(Rig.Fader, QPoint(25, 5000));
    // The target stops at the lowest top a 15-pixel handle can have, 249 - 15 = 234. From 1 that
    // takes 16 steps after the 7 held-off ticks, so 30 ticks are enough.
    EXPECT_EQ(Rig.Fader->targetTop(), 234);
    for (int Tick = 0; Tick < 30; ++Tick) Rig.Tick();
    EXPECT_EQ(Rig.Fader->handleTop(), 234);
    EXPECT_DOUBLE_EQ(Rig.Fader->position(), 1.0);
    EXPECT_DOUBLE_EQ(Rig.Fader->value(), -72.0);
    // In the widget, from is the level at the top and to the one at the bottom, where position()
    // is 1. Changing them leaves the handle in place, and its level is read on the new scale.
    Rig.Fader->setFrom(10);
    Rig.Fader->setTo(-50);
    EXPECT_DOUBLE_EQ(Rig.Fader->value(), -50.0);
}

TEST(FaderWidget, ItsTimerRunsOnlyWhileTheHandleTravels) {
    FaderRig Rig;
    EXPECT_FALSE(Rig.Fader->isTicking());
    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(40));
    EXPECT_TRUE(Rig.Fader->isTicking());
    // The tops go 16, 31, then 33, the last step cut to 2 pixels so as not to pass the target. The
    // tenth tick arrives and the timer stops with the button still down; the last two only move
    // the clock.
    for (int Tick = 0; Tick < 12; ++Tick) Rig.Tick();
    EXPECT_EQ(Rig.Fader->handleTop(), 33);
    EXPECT_FALSE(Rig.Fader->isTicking());
    QTest::mouseRelease(Rig.Fader, Qt::LeftButton, {}, Rig.At(40));

    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(200));
    QTest::mouseRelease(Rig.Fader, Qt::LeftButton, {}, Rig.At(200));
    EXPECT_FALSE(Rig.Fader->isTicking());
}

TEST(FaderWidget, TheProfileChangesTheNumbersItNames) {
    FaderRig Rig;
    QSignalSpy Changed(Rig.Fader, &fader::FaderWidget::profileChanged);
    Rig.Fader->setHoldOff(0);
    Rig.Fader->setDownStep(40);
    Rig.Fader->setSlowUpStep(0);  // taken as 1
    // Zero is raised to 1, which the step already was, so the third call changes nothing and sends
    // no signal.
    EXPECT_EQ(Changed.count(), 2);
    EXPECT_EQ(Rig.Fader->slowUpStep(), 1);
    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(200));
    Rig.Tick();
    EXPECT_EQ(Rig.Fader->handleTop(), 41);
}

TEST(FaderWidget, EachFingerDrivesTheFaderItCameDownOn) {
    FaderRig Rig;
    auto* Second = new fader::FaderWidget(&Rig.Window);
    Second->setGeometry(100, 10, 49, 249);
    Second->setClock([&Rig] { return Rig.Now; });
    // A child added to a window already shown stays hidden until it is shown itself.
    Second->show();
    const std::unique_ptr<QPointingDevice> Screen(QTest::createTouchDevice());
    // The sequence is a temporary that sends both fingers as one event when the statement ends.
    // Points are in the window's coordinates: y 210 is 200 in the fader, giving 193, and y 30 is
    // 20, giving 13.
    QTest::touchEvent(&Rig.Window, Screen.get())
        .press(0, QPoint(35, 210))
        .press(1, QPoint(125, 30));
    EXPECT_EQ(Rig.Fader->targetTop(), 193);
    EXPECT_EQ(Second->targetTop(), 13);
    QTest::touchEvent(&Rig.Window, Screen.get()).move(0, QPoint(35, 110)).stationary(1);
    EXPECT_EQ(Rig.Fader->targetTop(), 93);
    EXPECT_EQ(Second->targetTop(), 13);
    QTest::touchEvent(&Rig.Window, Screen.get()).release(0, QPoint(35, 110)).stationary(1);
    EXPECT_FALSE(Rig.Fader->isPressed());
    EXPECT_TRUE(Second->isPressed());
}

TEST(FaderWidget, DrawsTheDemonstrationsPicture) {
    FaderRig Rig;
    for (const int HandleTop : {0, 234}) {
        if (HandleTop) {
            QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(1000));
            for (int Tick = 0; Tick < 30; ++Tick) Rig.Tick();
        }
        const QImage Picture = Rig.Fader->grab().toImage();
        const QColor Grey(128, 128, 128), Face = Rig.Fader->palette().color(QPalette::Window);
        EXPECT_EQ(Picture.pixelColor(0, 100), Grey);   // frame, left
        EXPECT_EQ(Picture.pixelColor(48, 100), Grey);  // frame, right
        // Column 46 is beside the handle, which covers the bottom row when its top is 234.
        EXPECT_EQ(Picture.pixelColor(46, 248), Grey);  // frame, bottom
        EXPECT_EQ(Picture.pixelColor(30, 120), Grey);  // track, left
        EXPECT_EQ(Picture.pixelColor(33, 120), Grey);  // track, right
        EXPECT_EQ(Picture.pixelColor(31, 120), Face);  // inside the track
        EXPECT_EQ(Picture.pixelColor(20, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(43, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop + 14), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop + 7), QColor(Qt::yellow));
    }
}

TEST(FaderWidget, AssistiveTechnologyHearsASliderWithItsLevel) {
    FaderRig Rig;
    // Qt keeps this interface in its own cache and owns it, so the test does not delete it.
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Rig.Fader);
    ASSERT_NE(Accessible, nullptr);
    EXPECT_EQ(Accessible->role(), QAccessible::Slider);
    EXPECT_EQ(Accessible->text(QAccessible::Name), "Volume");
    ASSERT_NE(Accessible->valueInterface(), nullptr);
    EXPECT_EQ(Accessible->valueInterface()->currentValue().toDouble(), 0.0);
    QTest::mousePress(Rig.Fader, Qt::LeftButton, {}, Rig.At(1000));
    for (int Tick = 0; Tick < 30; ++Tick) Rig.Tick();
    EXPECT_EQ(Accessible->valueInterface()->currentValue().toDouble(), -72.0);
    // The minimum is the lower level, although the widget's from is 0 and its to is -72.
    EXPECT_EQ(Accessible->valueInterface()->minimumValue().toDouble(), -72.0);
    EXPECT_EQ(Accessible->valueInterface()->maximumValue().toDouble(), 0.0);
}

}  // namespace
