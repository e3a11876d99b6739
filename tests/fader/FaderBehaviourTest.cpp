// One behaviour suite over both controls, the widget and the Quick Fader, through real Qt
// events, with the signals counted at every step: the level from code and across a resize,
// the rates in time, the ceiling, the input policy, keys, assistive technology, and signals
// that a slot may answer by deleting the fader.
#include <fader/Law.h>
#include <fader/Profile.h>
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FaderSubjects.h"

namespace {

using MakeSubject = std::function<std::unique_ptr<FaderSubject>()>;

// Holds a way to make a subject and not a subject, so that each test, and each round of a loop
// inside one, can start with a new fader.
struct Control {
    const char* Name;
    MakeSubject Make;
};

void PrintTo(const Control& Which, std::ostream* Out) {
    *Out << Which.Name;
}

// Warnings Qt's message handler saw while one is alive.
class Warnings {
  public:
    Warnings() {
        // Qt takes a plain function pointer as its handler, so the lambda below can capture
        // nothing and finds its object through this static pointer. Keep one Warnings alive at a
        // time, since the end of one clears the pointer.
        Current = this;
        FPrevious = qInstallMessageHandler(
            [](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
                // Messages are not passed on to the previous handler: warnings are kept in Seen,
                // and other kinds are dropped.
                if (Type == QtWarningMsg && Current) Current->Seen.push_back(Text.toStdString());
            });
    }
    ~Warnings() {
        // The old handler goes back first, then the pointer is cleared.
        qInstallMessageHandler(FPrevious);
        Current = nullptr;
    }
    // True if Part occurs in a warning seen so far, so a test can name the telling words without
    // the whole text.
    bool Any(const std::string& Part) const {
        for (const std::string& Text : Seen)
            if (Text.find(Part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Seen;

  private:
    static inline Warnings* Current = nullptr;
    QtMessageHandler FPrevious;
};

class FaderBehaviour : public testing::TestWithParam<Control> {
  protected:
    void SetUp() override { Subject = GetParam().Make(); }
    // Signals are named by string because the two controls share no class whose members could be
    // named. The spy cannot be copied; returned like this, it is built directly in the caller's
    // variable.
    QSignalSpy Spy(const char* Signal) const { return QSignalSpy(Subject->Fader(), Signal); }

    std::unique_ptr<FaderSubject> Subject;
};

// Expected levels are worked out from these default rates and not written as plain numbers, so
// they follow a change of the defaults.
constexpr fader::Profile Defaults{};
// Places on an upright fader 249 pixels high, whose rows run from 0 to 248, with 124 in the
// middle.
const QPoint Top(25, 0), Bottom(25, 248), Middle(25, 124);

TEST_P(FaderBehaviour, StartsAtTheQuietestAndTakesALevelFromCodeAtOnce) {
    EXPECT_EQ(Subject->Value(), -72);
    QSignalSpy Value = Spy(SIGNAL(valueChanged())), Moved = Spy(SIGNAL(moved()));
    QSignalSpy Position = Spy(SIGNAL(positionChanged()));
    Subject->Set("value", -20);
    EXPECT_EQ(Subject->Value(), -20);
    // The position is the share of the range below the level: (-20 + 72) / 72, about 0.72.
    EXPECT_DOUBLE_EQ(Subject->Fader()->property("position").toDouble(), 52.0 / 72);
    EXPECT_EQ(Value.count(), 1);
    EXPECT_EQ(Position.count(), 1);
    // A level from code reports valueChanged but not moved, which is kept for moves made through
    // the control.
    EXPECT_EQ(Moved.count(), 0);
    EXPECT_FALSE(Subject->Ticking());
    Subject->Set("value", 40);  // taken into the range
    EXPECT_EQ(Subject->Value(), 0);
}

TEST_P(FaderBehaviour, AResizeKeepsTheLevelAndATapShorterThanTheHoldOffMovesNothing) {
    // A level that fits no whole pixel at these heights. If it were worked back from the handle's
    // place, a resize would round it and the exact comparisons below would fail.
    Subject->Set("value", -36.1);
    QSignalSpy Value = Spy(SIGNAL(valueChanged()));
    Subject->Resize(49, 480);
    EXPECT_EQ(Subject->Value(), -36.1);
    Subject->Press(Top);
    // Half of the 120 ms hold-off, so the release comes before the first step.
    Subject->TickFor(60);
    Subject->Release(Top);
    EXPECT_EQ(Subject->Value(), -36.1);
    Subject->Resize(49, 100);
    EXPECT_EQ(Subject->Value(), -36.1);
    EXPECT_EQ(Value.count(), 0);
}

TEST_P(FaderBehaviour, AHeldPressRisesAtTheProfilesRateInTimeAndTheReleaseStopsIt) {
    QSignalSpy Value = Spy(SIGNAL(valueChanged())), Moved = Spy(SIGNAL(moved()));
    QSignalSpy Pressed = Spy(SIGNAL(pressedChanged()));
    Subject->Press(Top);
    EXPECT_TRUE(Subject->Pressed());
    EXPECT_EQ(Pressed.count(), 1);
    // Seven ticks of 15 ms, one short of the hold-off's end.
    Subject->TickFor(105);
    EXPECT_EQ(Subject->Value(), -72);  // held off
    Subject->TickFor(600);
    // From the hold-off's end at 120 ms to 705 ms and the tick that starts there, at the slow
    // rate until 700 ms and the fast one after, over 72 dB of range.
    const double Expected = -72 + 72 * (Defaults.slowUpRate * 0.580 + Defaults.fastUpRate * 0.020);
    EXPECT_NEAR(Subject->Value(), Expected, 1e-9);
    EXPECT_EQ(Value.count(), Moved.count());
    // Ticks at 120, 135 and so on up to 705 ms make 585 / 15 + 1 = 40 steps, and each of them
    // changes the level once.
    EXPECT_EQ(Moved.count(), 40);
    Subject->Release(Top);
    EXPECT_FALSE(Subject->Pressed());
    EXPECT_FALSE(Subject->Ticking());
    const double Held = Subject->Value();
    // Time passing after the release must leave the level where it was.
    Subject->TickFor(300);
    EXPECT_EQ(Subject->Value(), Held);
}

// The motion timer comes due at the hold-off's end, whenever the ticks before it came, and
// then every tick interval; the first step there is a whole tick's worth.
TEST_P(FaderBehaviour, ItsTimerFallsDueAtTheHoldOffsEndThenEveryInterval) {
    Subject->Set("tickInterval", 5);
    Subject->Press(Top);
    // The timer is first set to the whole hold-off and not to the 5 ms interval. After a tick at
    // 50 ms, the remaining 120 - 50 = 70 ms are asked for.
    EXPECT_EQ(Subject->TimerInterval(), 120);
    Subject->Tick(50);
    EXPECT_EQ(Subject->TimerInterval(), 70);
    EXPECT_EQ(Subject->Value(), -72);
    Subject->Tick(70);
    // A rate is a share of the range per second, so one 5 ms step is 72 dB times the rate times
    // 0.005. The tick after it doubles that.
    EXPECT_NEAR(Subject->Value(), -72 + 72 * Defaults.slowUpRate * 0.005, 1e-9);
    EXPECT_EQ(Subject->TimerInterval(), 5);
    Subject->Tick(5);
    EXPECT_NEAR(Subject->Value(), -72 + 72 * Defaults.slowUpRate * 0.010, 1e-9);
    Subject->Release(Top);
    EXPECT_FALSE(Subject->Ticking());
}

// Neither the fader's size nor a resize while it travels changes how fast the level rises.
TEST_P(FaderBehaviour, TheRiseIsTheSameOnAnyHeightAndAcrossAResize) {
    std::vector<double> Levels;
    // A height of 0 stands for the case with a resize: it starts at 600 and shrinks to 100 on the
    // way.
    for (const int Height : {100, 249, 600, 0}) {
        Subject = GetParam().Make();
        Subject->Resize(49, Height ? Height : 600);
        Subject->Press(QPoint(25, 0));
        if (!Height) {
            Subject->TickFor(500);
            Subject->Resize(49, 100);  // shrunk while travelling
            // 500 + 495 ms is the same 995 ms that the other heights get in one go, so the levels
            // can be compared directly.
            Subject->TickFor(495);
        } else {
            Subject->TickFor(995);
        }
        Levels.push_back(Subject->Value());
        const double Position = Subject->Fader()->property("position").toDouble();
        EXPECT_TRUE(Position >= 0 && Position <= 1) << Position;
    }
    // The first height serves as the measure for the others, so the test needs no rate of its own.
    for (const double Level : Levels) EXPECT_NEAR(Level, Levels[0], 1e-9);
}

TEST_P(FaderBehaviour, QuieterIsFastWhateverTheRange) {
    Subject->Set("from", -100);
    // The upper end is raised before the level is set, since a level of 20 would be cut to 0 in
    // the default range.
    Subject->Set("to", 20);
    Subject->Set("value", 20);
    Subject->Press(Bottom);
    Subject->TickFor(120 + 150);
    // 150 ms after the hold-off, and the tick that starts there.
    EXPECT_NEAR(Subject->Value(), 20 - 120 * Defaults.downRate * 0.165, 1e-6);
}

TEST_P(FaderBehaviour, ALevelFromCodeWhileHeldWaitsForTheRelease) {
    Subject->Press(Top);
    Subject->TickFor(300);
    // The spies are made after this, so the steps of the hold itself are not in their counts.
    const double Held = Subject->Value();
    QSignalSpy Value = Spy(SIGNAL(valueChanged())), Moved = Spy(SIGNAL(moved()));
    Subject->Set("value", -10);
    Subject->Set("value", -50);
    EXPECT_EQ(Subject->Value(), Held);
    EXPECT_EQ(Value.count(), 0);
    // The release applies the last level that was asked for. The -10 is never shown, hence a
    // single valueChanged for the two calls.
    Subject->Release(Top);
    EXPECT_EQ(Subject->Value(), -50);
    EXPECT_EQ(Value.count(), 1);
    EXPECT_EQ(Moved.count(), 0);
}

TEST_P(FaderBehaviour, ATouchStopsAtTheCeilingAndALevelAboveItCanOnlyBeLowered) {
    Subject->Set("ceiling", -30);
    Subject->Press(Top);
    Subject->TickFor(5000);
    EXPECT_DOUBLE_EQ(Subject->Value(), -30);
    Subject->Release(Top);
    // The ceiling limits touches and not code: -5 is above -30 and is still taken.
    Subject->Set("value", -5);
    EXPECT_EQ(Subject->Value(), -5);
    Subject->Press(Top);
    Subject->TickFor(1000);
    // A press at the top neither raises a level that is above the ceiling nor pulls it down to the
    // ceiling.
    EXPECT_EQ(Subject->Value(), -5);
    // Still the same hold, now moved to the bottom. Once the level has gone below the ceiling, the
    // way back up ends at -30 and not at the -5 it came from.
    Subject->Move(Bottom);
    Subject->TickFor(1000);
    EXPECT_EQ(Subject->Value(), -72);
    Subject->Move(Top);
    Subject->TickFor(5000);
    EXPECT_DOUBLE_EQ(Subject->Value(), -30);
}

TEST_P(FaderBehaviour, RightAndMiddleButtonsDoNothing) {
    // Both rounds use one subject, so a state left behind by the first button would show in the
    // second.
    for (const Qt::MouseButton Button : {Qt::RightButton, Qt::MiddleButton}) {
        Subject->Press(Top, Button);
        EXPECT_FALSE(Subject->Pressed());
        EXPECT_FALSE(Subject->Ticking());
        Subject->Release(Top, Button);
    }
}

TEST_P(FaderBehaviour, OneFingerDrivesItAndTheOthersNeverDo) {
    using P = FaderSubject;
    // The first finger down becomes the one that drives.
    Subject->Touch().press(0, P::InWindow(Middle));
    // One chain is one touch event, and the resting finger 0 is named in it along with the new
    // one.
    Subject->Touch().stationary(0).press(1, P::InWindow(Top));
    EXPECT_TRUE(Subject->Pressed());
    // The driving finger lifts while the other stays down, and the other must not inherit the
    // hold.
    Subject->Touch().release(0, P::InWindow(Middle)).stationary(1);
    Subject->SettleTouches();
    EXPECT_FALSE(Subject->Pressed());
    // Moving the finger that is left must not start a hold either. It counts again only after it
    // has been lifted and put down.
    Subject->Touch().move(1, P::InWindow(Top + QPoint(0, 2)));
    Subject->SettleTouches();
    EXPECT_FALSE(Subject->Pressed());
    EXPECT_FALSE(Subject->Ticking());
    Subject->Touch().release(1, P::InWindow(Top));
    Subject->SettleTouches();
    EXPECT_EQ(Subject->Value(), -72);
}

TEST_P(FaderBehaviour, AMouseReleaseDoesNotEndAFingersHold) {
    Subject->Touch().press(0, FaderSubject::InWindow(Top));
    // A mouse release with no mouse press before it, while a finger holds the fader.
    Subject->Release(Top);
    EXPECT_TRUE(Subject->Pressed());
    Subject->Touch().release(0, FaderSubject::InWindow(Top));
    Subject->SettleTouches();
    EXPECT_FALSE(Subject->Pressed());
}

TEST_P(FaderBehaviour, ATouchCancelEndsTheHoldAndTheNextFingerDrives) {
    Subject->Touch().press(0, FaderSubject::InWindow(Top));
    Subject->TickFor(300);
    // The cancel comes in where the platform would report it, and processEvents then delivers it
    // if it was queued.
    QWindowSystemInterface::handleTouchCancelEvent(Subject->Window(), Subject->Screen.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Subject->Pressed());
    EXPECT_FALSE(Subject->Ticking());
    // A different finger, so a fader that still waited for finger 0 would fail here.
    Subject->Touch().press(1, FaderSubject::InWindow(Top));
    EXPECT_TRUE(Subject->Pressed());
    Subject->Touch().release(1, FaderSubject::InWindow(Top));
}

TEST_P(FaderBehaviour, DisabledOrHiddenWhilePressedIsAReleased) {
    for (const bool Hide : {false, true}) {
        Subject->Press(Top);
        Subject->TickFor(200);
        // Either way the hold must end at once, without waiting for the button.
        Hide ? Subject->SetVisible(false) : Subject->SetEnabled(false);
        EXPECT_FALSE(Subject->Pressed());
        EXPECT_FALSE(Subject->Ticking());
        // The real release comes when the hold is already over. It also leaves the button up for
        // the next round, for which the control is then enabled or shown again.
        Subject->Release(Top);
        Hide ? Subject->SetVisible(true) : Subject->SetEnabled(true);
    }
}

TEST_P(FaderBehaviour, ASlotMayDeleteTheFaderOnAnyOfItsSignals) {
    // The first of these comes with the press and the other two with the first step, so the fader
    // disappears at different depths of its own code.
    for (const char* Signal : {"pressedChanged", "valueChanged", "moved"}) {
        Subject = GetParam().Make();
        Subject->OnSignal(Signal, [this] { Subject->Destroy(); });
        const auto Deleted = [] {
            // Carries out the deletions that deleteLater has put off, which would otherwise wait
            // for a running event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        Subject->Press(Top);
        Deleted();
        // Fader() is null once the fader has gone, so a step is made only while there is one to
        // take it.
        if (Subject->Fader()) Subject->TickFor(300);
        Deleted();
        if (Subject->Fader()) Subject->Set("value", -10);
        Deleted();
        EXPECT_EQ(Subject->Fader(), nullptr) << Signal;
    }
    // The rest of a touch event's fingers after the one whose press deleted it.
    Subject = GetParam().Make();
    Subject->OnSignal("pressedChanged", [this] { Subject->Destroy(); });
    // Two fingers in one event: the first press deletes the fader while the second is still to be
    // handled.
    Subject->Touch().press(0, FaderSubject::InWindow(Top)).press(1, FaderSubject::InWindow(Middle));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Subject->Fader(), nullptr);
}

TEST_P(FaderBehaviour, UpHeldActsAsAPressHeldAtTheTop) {
    QSignalSpy Moved = Spy(SIGNAL(moved()));
    Subject->KeyPress(Qt::Key_Up);
    EXPECT_TRUE(Subject->Pressed());
    // A key waits out the hold-off as a press does, so 300 ms leaves 180 ms for the rise.
    Subject->TickFor(300);
    EXPECT_GT(Subject->Value(), -72);
    Subject->KeyRelease(Qt::Key_Up);
    EXPECT_FALSE(Subject->Pressed());
    Subject->KeyPress(Qt::Key_Down);
    // Long enough for the fast way down to bring the level back to the quietest, past the
    // hold-off.
    Subject->TickFor(1000);
    Subject->KeyRelease(Qt::Key_Down);
    EXPECT_EQ(Subject->Value(), -72);
    EXPECT_GT(Moved.count(), 0);
}

TEST_P(FaderBehaviour, AssistiveTechnologysLevelIsATargetReachedUnderTheRules) {
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Subject->Fader());
    ASSERT_NE(Accessible, nullptr);
    EXPECT_EQ(Accessible->role(), QAccessible::Slider);
    EXPECT_EQ(Accessible->text(QAccessible::Name), "Volume");
    QAccessibleValueInterface* Value = Accessible->valueInterface();
    ASSERT_NE(Value, nullptr);
    EXPECT_EQ(Value->minimumValue().toDouble(), -72);
    EXPECT_EQ(Value->maximumValue().toDouble(), 0);
    Value->setCurrentValue(-60);
    // The new value is a target: nothing moves until time passes, and the hold-off applies here
    // too.
    EXPECT_EQ(Subject->Value(), -72);
    Subject->TickFor(105);
    EXPECT_EQ(Subject->Value(), -72);
    Subject->TickFor(2000);
    EXPECT_DOUBLE_EQ(Subject->Value(), -60);
    // Arriving ends the travel by itself, as there is no release that could stop the timer.
    EXPECT_FALSE(Subject->Ticking());
    QAccessibleActionInterface* Actions = Accessible->actionInterface();
    ASSERT_NE(Actions, nullptr);
    Actions->doAction(QAccessibleActionInterface::decreaseAction());
    Subject->TickFor(1000);
    // One action is a fiftieth of the range: 72 / 50 = 1.44 dB, from -60 down to -61.44.
    EXPECT_NEAR(Subject->Value(), -60 - 72.0 / 50, 1e-9);
    EXPECT_EQ(Value->currentValue().toDouble(), Subject->Value());
}

// A binding of value to a model that the fader's own moves update, as a mixer has it, hands each
// step back as a level from code: assistive technology's travel goes on to its target all the
// same.
TEST_P(FaderBehaviour, ALevelHandedBackDuringAssistiveTechnologysTravelLetsItArrive) {
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Subject->Fader());
    ASSERT_NE(Accessible, nullptr);
    // Each step is answered from inside its own signal with the level it has just reached. A fader
    // that took this as a new order would stop after one step.
    Subject->OnSignal("moved", [this] { Subject->Set("value", Subject->Value()); });
    Accessible->valueInterface()->setCurrentValue(-60);
    Subject->TickFor(3000);
    EXPECT_DOUBLE_EQ(Subject->Value(), -60);
    EXPECT_FALSE(Subject->Ticking());
}

TEST_P(FaderBehaviour, ARangeChangeKeepsTheLevelOrSaysItChanged) {
    Subject->Set("value", -50);
    QSignalSpy Value = Spy(SIGNAL(valueChanged())), To = Spy(SIGNAL(toChanged()));
    QSignalSpy From = Spy(SIGNAL(fromChanged()));
    Subject->Set("from", -144);
    // The wider range still holds -50, so the level stays and only the position on the travel
    // changes.
    EXPECT_EQ(Subject->Value(), -50);
    EXPECT_EQ(From.count(), 1);
    Subject->Set("to", -60);
    // -50 now lies above the upper end and is cut to -60. That is the single valueChanged counted
    // below, as the change of from caused none.
    EXPECT_EQ(Subject->Value(), -60);
    EXPECT_EQ(To.count(), 1);
    EXPECT_EQ(Value.count(), 1);

    // Made after the accepted changes, so what it collects comes from the three refused ones. Each
    // refused call must leave the old value in place.
    Warnings Seen;
    Subject->Set("from", 0);  // above to
    Subject->Set("to", NAN);
    Subject->Set("value", NAN);
    EXPECT_EQ(Subject->Fader()->property("from").toDouble(), -144);
    EXPECT_EQ(Subject->Fader()->property("to").toDouble(), -60);
    EXPECT_EQ(Subject->Value(), -60);
    EXPECT_TRUE(Seen.Any("the range from 0 to -60 is refused"));
    EXPECT_TRUE(Seen.Any("value cannot be NaN"));
}

TEST_P(FaderBehaviour, TheMixingDeskLawMapsTheTravel) {
    Subject->Set("law", 1);
    // Choosing the law also replaces the range of -72 to 0 with the law's own.
    EXPECT_EQ(Subject->Fader()->property("from").toDouble(), -INFINITY);
    EXPECT_EQ(Subject->Fader()->property("to").toDouble(), 10);
    Subject->Set("value", 0);
    EXPECT_DOUBLE_EQ(Subject->Fader()->property("position").toDouble(), 0.75);
    double At = 0;
    // Called by name, since the two controls have no common class that declares it. At starts as
    // 0, so a call that fails cannot pass for the expected -7.5.
    QMetaObject::invokeMethod(Subject->Fader(), "valueAt", Q_RETURN_ARG(double, At),
                              Q_ARG(double, 0.6));
    EXPECT_DOUBLE_EQ(At, -7.5);
}

TEST_P(FaderBehaviour, DrawsTheDemonstrationsPictureAtEitherEnd) {
    for (const double Level : {0.0, -72.0}) {
        Subject->Set("value", Level);
        // The handle covers 15 rows, so at the quietest it starts at 249 - 15 = 234 and ends on
        // the last row, 248.
        const int HandleTop = Level == 0 ? 0 : 234;
        const QImage Picture = Subject->Picture();
        const QColor Grey(128, 128, 128);
        EXPECT_EQ(Picture.pixelColor(0, 100), Grey);
        EXPECT_EQ(Picture.pixelColor(48, 100), Grey);
        // Column 46 lies to the right of the handle, whose outline ends at column 43, so the
        // frame's bottom line is visible there even with the handle down.
        EXPECT_EQ(Picture.pixelColor(46, 248), Grey);
        EXPECT_EQ(Picture.pixelColor(30, 120), Grey);
        EXPECT_EQ(Picture.pixelColor(33, 120), Grey);
        EXPECT_EQ(Picture.pixelColor(20, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(43, HandleTop + 7), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop + 14), QColor(Qt::red));
        EXPECT_EQ(Picture.pixelColor(30, HandleTop + 7), QColor(Qt::yellow));
    }
    Subject->Set("ceiling", -36);  // marked with a red line on the track, at the handle's middle
    // -36 is half of the range, so the handle's top would be at 234 / 2 = 117 and its middle 7
    // rows lower. The handle itself is at the bottom from the last round and does not cover the
    // mark.
    EXPECT_EQ(Subject->Picture().pixelColor(31, 117 + 7), QColor(Qt::red));
}

TEST_P(FaderBehaviour, HorizontalHasTheLouderEndAtTheRight) {
    Subject->Set("orientation", QVariant::fromValue(Qt::Horizontal));
    Subject->Resize(249, 49);
    // Column 240 of 249 is close to the right end, so a rise from -72 proves which end is the
    // louder one.
    Subject->Press(QPoint(240, 25));
    Subject->TickFor(500);
    EXPECT_GT(Subject->Value(), -72);
    Subject->Release(QPoint(240, 25));
}

const Control Controls[] = {
    {"Widget", [] { return std::make_unique<WidgetSubject>(); }},
    {"Quick", [] { return std::make_unique<QuickSubject>(); }},
};
// Runs each test once for the widget and once for the Quick fader, with the control's name at the
// end of the test's name.
INSTANTIATE_TEST_SUITE_P(, FaderBehaviour, testing::ValuesIn(Controls),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// What only the widget has: its handle's length as a property, and a mirrored layout.
TEST(FaderWidget, AMirroredHorizontalFaderIsLouderOnTheLeftAndTheHandleItsOwnLength) {
    WidgetSubject Subject;
    fader::FaderWidget& Fader = *Subject.Widget();
    Fader.setOrientation(Qt::Horizontal);
    Fader.setLayoutDirection(Qt::RightToLeft);
    Subject.Resize(249, 49);
    // Close to the left end, where a layout that was not mirrored would have the quieter side and
    // the level would stay at -72.
    Subject.Press(QPoint(5, 25));
    Subject.TickFor(500);
    EXPECT_GT(Subject.Value(), -72);
    Subject.Release(QPoint(5, 25));
    Subject.KeyPress(Qt::Key_Right);  // quieter, in a mirrored layout
    Subject.TickFor(1000);
    Subject.KeyRelease(Qt::Key_Right);
    EXPECT_EQ(Subject.Value(), -72);

    // The class is known here, so the signal is named by its member and checked by the compiler.
    QSignalSpy Length(&Fader, &fader::FaderWidget::handleLengthChanged);
    Fader.setOrientation(Qt::Vertical);
    Subject.Resize(49, 249);
    Fader.setHandleLength(40);
    Fader.setHandleLength(0);  // refused
    EXPECT_EQ(Fader.handleLength(), 40);
    // The refused length sends no signal, so the count is that of the change to 40.
    EXPECT_EQ(Length.count(), 1);
    Fader.setValue(-72);
    // At the bottom the 40-pixel handle ends on the fader's last row.
    const QImage Picture = Subject.Picture();
    // Forty rows ending at 248 begin at 209. Row 247 is inside the outline, 209 is its top line
    // and 208 is already the track.
    EXPECT_EQ(Picture.pixelColor(30, 248 - 1), QColor(Qt::yellow));
    EXPECT_EQ(Picture.pixelColor(30, 248 - 39), QColor(Qt::red));
    EXPECT_EQ(Picture.pixelColor(30, 248 - 40), QColor(128, 128, 128));  // the track above it
}

}  // namespace
