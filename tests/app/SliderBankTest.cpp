#include <gtest/gtest.h>

#include <QTimer>
#include <vector>

#include "MainWindowRig.h"
#include "ManualClock.h"
#include "TApplication.h"
#include "uSlider.h"

namespace {

// Notes whether the motion timer was already running when the window's OnCreate ran.
class TimerWatchingForm final : public TSliderExampleForm {
  public:
    using TSliderExampleForm::TSliderExampleForm;
    bool TimerRanAtCreate = false;

  protected:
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
    Form.ReadDescription();
    EXPECT_TRUE(Form.TimerRanAtCreate);
    EXPECT_EQ(Form.Timer1->Interval(), 15);
    EXPECT_TRUE(Form.Timer1->Running());
}

struct BankRig : MainWindowRig {
    BankRig() {
        // The test gives the timer events itself.
        Form->Timer1->SetEnabled(false);
        for (int Index = 10; Index < 16; ++Index)
            Sliders.push_back(static_cast<TSlider*>(Form->Components(Index)));
    }
    void Press(TSlider& Slider, int Y) {
        Slider.Perform({TMouseEvent::TKind::Down, mbLeft, {ssLeft}, 10, Y});
    }
    std::vector<int> HandleTops() const {
        std::vector<int> Tops;
        for (const TSlider* Slider : Sliders) Tops.push_back(Slider->HandleTop());
        return Tops;
    }

    ManualClock Clock{5000};
    std::vector<TSlider*> Sliders;
};

TEST(SliderBank, EachTimerEventStepsEverySliderAndOnlyThePressedOnesMove) {
    BankRig Rig;
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    Rig.Press(*Rig.Sliders[2], 200);
    Rig.Clock.Advance(120);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{0, 0, 16, 0, 0, 0}));

    for (TSlider* Slider : Rig.Sliders) Rig.Press(*Slider, 100);
    Rig.Clock.Advance(120);
    Rig.Form->Timer1Timer(Rig.Form->Timer1);
    // Each press took its one pixel, then the tick its fifteen.
    EXPECT_EQ(Rig.HandleTops(), (std::vector<int>{16, 16, 32, 16, 16, 16}));
}

TEST(SliderBank, SlidersDerivedFromTheSliderAreSteppedToo) {
    BankRig Rig;
    auto* Extra = new TSlider(Rig.Form.get());
    Extra->SetParent(Rig.Form->ExampleSheet);
    Extra->SetBounds(0, 0, 49, 249);
    Rig.Press(*Extra, 200);
    Rig.Clock.Advance(120);

    Rig.Form->Timer1Timer(Rig.Form->Timer1);

    EXPECT_EQ(Extra->HandleTop(), 16);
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

// Counts its own destruction.
class Witness final : public TComponent {
  public:
    Witness(TComponent* AOwner, int& Destroyed) : TComponent(AOwner), FDestroyed(Destroyed) {}
    ~Witness() override { ++FDestroyed; }

  private:
    int& FDestroyed;
};

TEST(SliderBank, ClosingTheWindowEndsRunAndDestroysEverythingItOwns) {
    TSliderExampleForm* Form = nullptr;
    Application->Initialize();
    Application->CreateForm(Form);
    ASSERT_NE(Form, nullptr);
    ASSERT_EQ(Application->MainForm(), Form);
    int Destroyed = 0;
    new Witness(Form->ExampleSheet, Destroyed);
    new Witness(Form, Destroyed);
    QTimer::singleShot(50, [Form] { Form->Close(); });

    EXPECT_EQ(Application->Run(), 0);

    EXPECT_EQ(Destroyed, 2);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
