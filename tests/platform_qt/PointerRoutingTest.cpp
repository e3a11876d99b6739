#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <vector>

#include "RecordingControl.h"
#include "TPanel.h"

namespace {

using TKind = TMouseEvent::TKind;

// A window split into two panels, each with one control: A at (10, 10) of the left panel,
// B at (10, 10) of the right one, each 49 x 249. Window coordinates of A's corner are (10, 10),
// of B's (210, 10); the left panel has nothing at (150, 280); below the panels a strip of the
// window's own surface shows.
struct RoutingRig {
    RoutingRig() {
        Window.SetBounds(0, 0, 400, 330);
        LeftSide->SetParent(&Window);
        LeftSide->SetBounds(0, 0, 200, 300);
        RightSide->SetParent(&Window);
        RightSide->SetBounds(200, 0, 200, 300);
        A->SetParent(LeftSide);
        A->SetBounds(10, 10, 49, 249);
        B->SetParent(RightSide);
        B->SetBounds(10, 10, 49, 249);
        Window.Widget()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.Widget()));
        // Each case starts with the pointer on the window's own surface and its last click
        // long past, whatever the case before it in this process did: else its first press
        // could be taken for the second of a double click.
        QTest::mouseMove(Handle(), QPoint(390, 320),
                         QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
    }

    QWindow* Handle() const { return Window.Widget()->windowHandle(); }

    TPanel Window{nullptr};
    TPanel* LeftSide = new TPanel(&Window);
    TPanel* RightSide = new TPanel(&Window);
    RecordingControl* A = new RecordingControl(&Window);
    RecordingControl* B = new RecordingControl(&Window);
};

struct PointerStep {
    enum class TAction { Press, Move, Release, DoubleClick, OtherWindowActivates } Action;
    Qt::MouseButton Button;
    QPoint At;  // in window coordinates
};

struct Delivery {
    char To;  // 'A' or 'B'
    TKind Kind;
    TMouseButton Button;
    TShiftState Shift;
    std::optional<QPoint> At;  // relative to the control; unset where the window system decides
};

struct RoutingCase {
    const char* Name;
    std::vector<PointerStep> Steps;
    std::vector<Delivery> Expected;
};

void PrintTo(const RoutingCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

using TAction = PointerStep::TAction;
constexpr QPoint OnA(30, 210);         // A's (20, 200)
constexpr QPoint OnB(230, 110);        // B's (20, 100)
constexpr QPoint OnNothing(150, 280);  // the left panel, away from A
constexpr QPoint OnWindow(150, 315);   // the window's own surface, below the panels
constexpr QPoint FarAbove(30, -5000);  // outside the window
constexpr QPoint FarBelow(300, 5000);  // outside the window
constexpr QPoint FarLeft(-100, 5000);  // outside the window

void Perform(RoutingRig& Rig, const PointerStep& Step, QWidget& Other) {
    switch (Step.Action) {
        case TAction::Press:
            QTest::mousePress(Rig.Handle(), Step.Button, {}, Step.At);
            break;
        case TAction::Move:
            QTest::mouseMove(Rig.Handle(), Step.At);
            break;
        case TAction::Release:
            QTest::mouseRelease(Rig.Handle(), Step.Button, {}, Step.At);
            break;
        case TAction::DoubleClick:
            QTest::mouseDClick(Rig.Handle(), Step.Button, {}, Step.At);
            break;
        case TAction::OtherWindowActivates:
            Other.show();
            QApplication::setActiveWindow(&Other);
            break;
    }
}

std::vector<Delivery> Received(const RoutingRig& Rig) {
    std::vector<Delivery> All;
    for (const auto& [Name, Control] : {std::pair{'A', Rig.A}, std::pair{'B', Rig.B}})
        for (const TMouseEvent& E : Control->Received)
            All.push_back({Name, E.Kind, E.Button, E.Shift, QPoint(E.X, E.Y)});
    return All;
}

bool operator==(const Delivery& Left, const Delivery& Right) {
    const bool SamePlace = !Left.At || !Right.At || *Left.At == *Right.At;
    return Left.To == Right.To && Left.Kind == Right.Kind && Left.Shift == Right.Shift &&
           (Left.Kind == TKind::Move || Left.Button == Right.Button) && SamePlace;
}

void PrintTo(const Delivery& D, std::ostream* Out) {
    const char* Kinds[] = {"Down", "Move", "Up"};
    *Out << D.To << " " << Kinds[static_cast<int>(D.Kind)] << " button " << D.Button << " left "
         << D.Shift.Contains(ssLeft) << " right " << D.Shift.Contains(ssRight) << " middle "
         << D.Shift.Contains(ssMiddle) << " double " << D.Shift.Contains(ssDouble);
    if (D.At) *Out << " at " << D.At->x() << ", " << D.At->y();
}

class PointerRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(PointerRouting, DeliversEachEventToTheControlTheRulesName) {
    RoutingRig Rig;
    QWidget Other;
    for (const PointerStep& Step : GetParam().Steps) Perform(Rig, Step, Other);
    QApplication::processEvents();

    // Deliveries are compared per control, in the order each control received them.
    std::vector<Delivery> Expected = GetParam().Expected;
    std::stable_sort(Expected.begin(), Expected.end(),
                     [](const Delivery& L, const Delivery& R) { return L.To < R.To; });
    EXPECT_EQ(Received(Rig), Expected);
}

// Qt moves the pointer to where a press or a release happens first, so a move comes before them
// wherever the pointer was somewhere else.
const RoutingCase RoutingCases[] = {
    {"LeftPressCapturesUntilTheLeftRelease",
     {{TAction::Press, Qt::LeftButton, OnA},
      {TAction::Move, Qt::NoButton, FarAbove},
      {TAction::Move, Qt::NoButton, OnB},
      {TAction::Move, Qt::NoButton, FarBelow},
      {TAction::Release, Qt::LeftButton, FarLeft}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbLeft, {ssLeft}, QPoint(20, 200)},
      {'A', TKind::Move, mbLeft, {ssLeft}, QPoint(20, -5010)},
      {'A', TKind::Move, mbLeft, {ssLeft}, QPoint(220, 100)},
      {'A', TKind::Move, mbLeft, {ssLeft}, QPoint(290, 4990)},
      {'A', TKind::Move, mbLeft, {ssLeft}, QPoint(-110, 4990)},
      {'A', TKind::Up, mbLeft, {}, QPoint(-110, 4990)}}},

    {"RightPressOnAReleasedOverB",
     {{TAction::Press, Qt::RightButton, OnA},
      {TAction::Move, Qt::NoButton, OnB},
      {TAction::Release, Qt::RightButton, OnB}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbRight, {ssRight}, QPoint(20, 200)},
      {'B', TKind::Move, mbLeft, {ssRight}, QPoint(20, 100)},
      {'B', TKind::Up, mbRight, {}, QPoint(20, 100)}}},

    {"MiddlePressOnAReleasedOverB",
     {{TAction::Press, Qt::MiddleButton, OnA}, {TAction::Release, Qt::MiddleButton, OnB}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbMiddle, {ssMiddle}, QPoint(20, 200)},
      {'B', TKind::Move, mbLeft, {ssMiddle}, QPoint(20, 100)},
      {'B', TKind::Up, mbMiddle, {}, QPoint(20, 100)}}},

    {"RightPressReleasedWhereNoControlIs",
     {{TAction::Press, Qt::RightButton, OnA},
      {TAction::Move, Qt::NoButton, OnNothing},
      {TAction::Release, Qt::RightButton, OnNothing}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbRight, {ssRight}, QPoint(20, 200)}}},

    {"LeftReleaseWhileTheRightIsHeld",
     {{TAction::Press, Qt::RightButton, OnA},
      {TAction::Press, Qt::LeftButton, OnB},
      {TAction::Release, Qt::LeftButton, OnA},
      {TAction::Release, Qt::RightButton, OnNothing}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbRight, {ssRight}, QPoint(20, 200)},
      {'B', TKind::Move, mbLeft, {ssRight}, QPoint(20, 100)},
      {'B', TKind::Down, mbLeft, {ssLeft, ssRight}, QPoint(20, 100)},
      {'B', TKind::Move, mbLeft, {ssLeft, ssRight}, QPoint(-180, 200)},
      {'B', TKind::Up, mbLeft, {ssRight}, QPoint(-180, 200)}}},

    // Where the release lands is the window system's to say; what follows it is too.
    {"CaptureCancelledWhenAnotherWindowTakesOver",
     {{TAction::Press, Qt::LeftButton, OnA}, {TAction::OtherWindowActivates, Qt::NoButton, {}}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbLeft, {ssLeft}, QPoint(20, 200)},
      {'A', TKind::Up, mbLeft, {}, std::nullopt}}},

    {"DoubleClickIsTwoPressesTheSecondMarkedDouble",
     {{TAction::DoubleClick, Qt::LeftButton, OnA}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbLeft, {ssLeft}, QPoint(20, 200)},
      {'A', TKind::Up, mbLeft, {}, QPoint(20, 200)},
      {'A', TKind::Down, mbLeft, {ssLeft, ssDouble}, QPoint(20, 200)},
      {'A', TKind::Up, mbLeft, {}, QPoint(20, 200)}}},

    // A press on a windowed control's surface captures the pointer for it as well: a sweep from
    // there onto a slider must not steer it.
    {"LeftPressOnAPanelCapturesForThePanel",
     {{TAction::Press, Qt::LeftButton, OnNothing},
      {TAction::Move, Qt::NoButton, OnA},
      {TAction::Move, Qt::NoButton, OnB},
      {TAction::Release, Qt::LeftButton, OnB}},
     {}},

    {"LeftPressOnTheWindowsOwnSurfaceCapturesForTheWindow",
     {{TAction::Press, Qt::LeftButton, OnWindow},
      {TAction::Move, Qt::NoButton, OnA},
      {TAction::Release, Qt::LeftButton, OnA}},
     {}},

    {"OtherButtonsWhileAPanelHoldsTheCaptureGoToThePanel",
     {{TAction::Press, Qt::LeftButton, OnNothing},
      {TAction::Press, Qt::RightButton, OnA},
      {TAction::Release, Qt::RightButton, OnB},
      {TAction::Release, Qt::LeftButton, OnB}},
     {}},

    {"RightPressOnAPanelCapturesNothing",
     {{TAction::Press, Qt::RightButton, OnNothing},
      {TAction::Move, Qt::NoButton, OnA},
      {TAction::Release, Qt::RightButton, OnA}},
     {{'A', TKind::Move, mbLeft, {ssRight}, QPoint(20, 200)},
      {'A', TKind::Up, mbRight, {}, QPoint(20, 200)}}},

    {"MovesWithoutButtonsGoToTheControlUnderThePointer",
     {{TAction::Move, Qt::NoButton, QPoint(30, 100)},
      {TAction::Move, Qt::NoButton, OnNothing},
      {TAction::Move, Qt::NoButton, QPoint(230, 100)}},
     {{'A', TKind::Move, mbLeft, {}, QPoint(20, 90)},
      {'B', TKind::Move, mbLeft, {}, QPoint(20, 90)}}},
};

INSTANTIATE_TEST_SUITE_P(, PointerRouting, testing::ValuesIn(RoutingCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TouchRouting, ACancelledTouchLetsEachFingerGoWhereItWasLastNotWhereTheMouseIs) {
    RoutingRig Rig;
    const std::unique_ptr<QPointingDevice> Screen(QTest::createTouchDevice());
    QTest::mouseMove(Rig.Handle(), QPoint(390, 320));  // the mouse, far from both fingers
    QTest::touchEvent(Rig.Handle(), Screen.get())
        .press(0, QPoint(30, 200))
        .press(1, QPoint(230, 50));
    QTest::touchEvent(Rig.Handle(), Screen.get()).move(0, QPoint(35, -70)).stationary(1);
    QTouchEvent Cancel(QEvent::TouchCancel, Screen.get());
    QApplication::sendEvent(Rig.Window.Widget(), &Cancel);
    ASSERT_FALSE(Rig.A->Received.empty());
    ASSERT_FALSE(Rig.B->Received.empty());
    const TMouseEvent& LastOfA = Rig.A->Received.back();
    const TMouseEvent& LastOfB = Rig.B->Received.back();
    EXPECT_EQ(LastOfA.Kind, TKind::Up);
    EXPECT_EQ(QPoint(LastOfA.X, LastOfA.Y), QPoint(25, -80));
    EXPECT_EQ(LastOfB.Kind, TKind::Up);
    EXPECT_EQ(QPoint(LastOfB.X, LastOfB.Y), QPoint(20, 40));
}

}  // namespace
