/*
 * Tests how the form's one timer moves its sliders, with most tests giving the timer events by
 * hand and a manual clock standing in for real time. The usual order is a press, an advance of the
 * clock and a call of Timer1Timer, after which the handle positions are compared. The sweep tests
 * send the pointer through the window instead, so that Qt chooses the control that gets the press.
 * The last test runs the application's real start, event loop and shutdown.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "FormReader.h"
#include "FreshApplication.h"
#include "MainWindowRig.h"
#include "ManualClock.h"
#include "SlidersOf.h"
#include "TApplication.h"
#include "uSlider.h"

namespace {

// Notes whether the motion timer was already running when the window's OnCreate ran.
class TimerWatchingForm final : public TSliderExampleForm {
  public:
    using TSliderExampleForm::TSliderExampleForm;
    bool TimerRanAtCreate = false;

  protected:
    // The form's own declarations come first, then a handler under the name FormCreate that notes
    // the timer's state and goes on to the form's FormCreate, so the rest of the start-up still
    // happens.
    void DeclarePublished(TPublished& Published) override {
        TSliderExampleForm::DeclarePublished(Published);
        Published.Handler("FormCreate", [this](TObject* Sender) {
            TimerRanAtCreate = Timer1->Running();
            FormCreate(Sender);
        });
    }
};

TEST(SliderBank, MotionTimerRunsEvery15MsFromBeforeOnCreate) {
    TimerWatchingForm Form(nullptr);
    BuildForm(Form);
    EXPECT_TRUE(Form.TimerRanAtCreate);
    EXPECT_EQ(Form.Timer1->Interval(), 15);
    EXPECT_TRUE(Form.Timer1->Running());
}

// The base builds and shows the window before the members here are set, so SlidersOf finds a
// finished form. The slider pointers stay the form's property.
struct BankRig : MainWindowRig {
    BankRig() {
        // The test gives the timer events itself.
        Form->Timer1->SetEnabled(false);
    }
    // Hands the press straight to the slider, past Qt's choice of a target. Y counts from the
    // slider's own top.
    void Press(TSlider& Slider, int Y) {
        Slider.Perform({TMouseEvent::TKind::Down, mbLeft, {ssLeft}, 10, Y});
    }
    std::vector<int> HandleTops() const {
        std::vector<int> Tops;
        for (const TSlider* Slider : Sliders) Tops.push_back(Slider->HandleTop());
        return Tops;
    }

    ManualClock Clock{5000};
    std::vector<TSlider*> Sliders = SlidersOf(*Form);
};

TEST(SliderBank, EachTimerEventStepsEverySliderAndOnlyThePressedOnesMove) {
    BankRig Rig;
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    Rig.Press(*Rig.Sliders[2], 200);
    Rig.Clock.Advance(120);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    // The third slider has gone one pixel for the press and fifteen for the tick, 16 in all.
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 16, 0, 0, 0}));

    // The third slider was never released. Pressed again it gains another 16 and reaches 32, while
    // the others go from 0 to 16.
    for (TSlider* Slider : Rig.Sliders) Rig.Press(*Slider, 100);
    Rig.Clock.Advance(120);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    // Each press took its one pixel, then the tick its fifteen.
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{16, 16, 32, 16, 16, 16}));
}

// Adds nothing but a type of its own, so a search for sliders by exact type would miss it.
class DerivedSlider final : public TSlider {
  public:
    using TSlider::TSlider;
};

TEST(SliderBank, SlidersDerivedFromTheSliderAreSteppedToo) {
    BankRig Rig;
    // The form owns the new slider and deletes it.
    auto* Extra = new DerivedSlider(Rig.Form.get());
    Extra->SetParent(Rig.Form->ExampleSheet);
    Extra->SetBounds(0, 0, 49, 249);
    Rig.Press(*Extra, 200);
    Rig.Clock.Advance(120);

    Rig.Form->Timer1Timer(Rig.Form->Timer1);

    EXPECT_EQ(Extra->HandleTop(), 16);
    // The rig collected its sliders before Extra existed, so these six are the form's original
    // ones.
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(SliderBank, KeepsSteppingWhileTheExplanationShows) {
    BankRig Rig;
    Rig.Press(*Rig.Sliders[0], 200);
    Rig.Form->PageControl1->SetActivePage(Rig.Form->TabSheet2);
    Rig.Clock.Advance(120);

    Rig.Form->Timer1Timer(Rig.Form->Timer1);

    EXPECT_EQ(Rig.Sliders[0]->HandleTop(), 16);
}

// Where a left press lands before the pointer sweeps onto slider 3 and is released there.
struct SweepCase {
    const char* Name;
    // A function, because the place depends on the layout of a form that does not exist yet when
    // the cases are listed.
    std::function<QPoint(const TSliderExampleForm&)> Start;  // in the window's coordinates
};

void PrintTo(const SweepCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The form's widget must be an ancestor of the control's, as mapTo requires.
QPoint InWindow(const TWidgetControl& Control, QPoint At, const TSliderExampleForm& Form) {
    return Control.Widget()->mapTo(Form.Widget(), At);
}

class SweepOntoASlider : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepOntoASlider, LeavesItAtRest) {
    BankRig Rig;
    TSliderExampleForm& Form = *Rig.Form;
    QWindow* Window = Form.Widget()->windowHandle();
    // The third slider starts at 24 + 2 * 75 = 174 across and 16 down. The point is in its middle
    // column, 200 pixels below its top and far from the resting handle.
    const QPoint OnSlider = InWindow(*Form.ExampleSheet, QPoint(174 + 25, 16 + 200), Form);

    const QPoint Start = GetParam().Start(Form);
    QTest::mousePress(Window, Qt::LeftButton, {}, Start);
    QTest::mouseMove(Window, OnSlider);
    // Far more than the 120 ms after which a pressed slider moves in the tests above, so a press
    // taken by mistake would show at the next tick.
    Rig.Clock.Advance(1000);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    QTest::mouseRelease(Window, Qt::LeftButton, {}, OnSlider);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);

    // The target is checked besides the handles, as it would show a press that had not moved
    // anything yet.
    EXPECT_EQ(Rig.Sliders[2]->TargetTop(), 0);
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

const SweepCase SweepCases[] = {
    // Between the contact block and the logo, where only the banner itself is.
    {"FromTheBanner",
     [](const auto& F) {
         const int Between = (F.Label10->BoundsRect().Right + F.KelveshLogo->Left()) / 2;
         return InWindow(*F.Panel1, QPoint(Between, 80), F);
     }},
    {"FromThePageOutsideTheBevel",
     [](const auto& F) { return InWindow(*F.ExampleSheet, QPoint(3, 3), F); }},
    {"FromTheBevelBetweenSliders",
     [](const auto& F) { return InWindow(*F.ExampleSheet, QPoint(85, 200), F); }},
    {"FromTheTabStrip",
     [](const auto& F) {
         const QTabBar* Tabs = static_cast<QTabWidget*>(F.PageControl1->Widget())->tabBar();
         return Tabs->mapTo(F.Widget(), Tabs->tabRect(1).center());
     }},
};

INSTANTIATE_TEST_SUITE_P(, SweepOntoASlider, testing::ValuesIn(SweepCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Counts its own destruction.
class Witness final : public TComponent {
  public:
    // The counter is kept by reference and must outlive the component, which its owner deletes.
    Witness(TComponent* AOwner, int& Destroyed) : TComponent(AOwner), FDestroyed(Destroyed) {}
    ~Witness() override { ++FDestroyed; }

  private:
    int& FDestroyed;
};

TEST_F(FreshApplication, ClosingTheWindowEndsRunAndDestroysEverythingItOwns) {
    TSliderExampleForm* Form = nullptr;
    Application->Initialize();
    Application->CreateForm(Form);
    ASSERT_NE(Form, nullptr);
    ASSERT_EQ(Application->MainForm(), Form);
    int Destroyed = 0;
    // One witness hangs on an inner component and one on the form, so the count of 2 shows that
    // destruction goes down through the levels of ownership.
    new Witness(Form->ExampleSheet, Destroyed);
    new Witness(Form, Destroyed);
    // Fires once Run is turning the event loop, so the window closes from inside it. Form dangles
    // after Run and is not used again.
    QTimer::singleShot(50, [Form] { Form->Close(); });

    EXPECT_EQ(Application->Run(), 0);

    EXPECT_EQ(Destroyed, 2);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
