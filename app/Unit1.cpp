/*
 * Sets up the demonstration window and moves its sliders. DeclarePublished ties names to this
 * object's fields and handlers. FormCreate makes the sliders with the window as their owner, and
 * Timer1Timer finds them again through that ownership, so no separate list is kept.
 */
#include "Unit1.h"

#include "uSlider.h"

TSliderExampleForm* SliderExampleForm = nullptr;

TSliderExampleForm::TSliderExampleForm(TComponent* AOwner) : TForm(AOwner, ":/app/Unit1.json") {}

void TSliderExampleForm::DeclarePublished(TPublished& Published) {
    Published.SetFormClass("TSliderExampleForm");
    Published.Field("Timer1", Timer1);
    Published.Field("Panel1", Panel1);
    Published.Field("KelveshLogo", KelveshLogo);
    Published.Field("Label10", Label10);
    Published.Field("PageControl1", PageControl1);
    Published.Field("ExampleSheet", ExampleSheet);
    Published.Field("TabSheet2", TabSheet2);
    Published.Field("Bevel1", Bevel1);
    Published.Field("Panel2", Panel2);
    Published.Field("Label1", Label1);
    Published.Handler("Timer1Timer", [this](TObject* Sender) { Timer1Timer(Sender); });
    Published.Handler("FormCreate", [this](TObject* Sender) { FormCreate(Sender); });
}

void TSliderExampleForm::Timer1Timer(TObject*) {
    // The sliders are known only as components the window owns.
    for (int Index = 0; Index < ComponentCount(); ++Index)
        if (auto* Slider = dynamic_cast<TSlider*>(Components(Index))) Slider->TimerTick();
}

void TSliderExampleForm::FormCreate(TObject*) {
    for (int Index = 0; Index < 6; ++Index) {
        // The owner must be this window, or Timer1Timer would not find the slider. ExampleSheet
        // must be filled by now.
        auto* Slider = new TSlider(this);
        Slider->SetParent(ExampleSheet);
        // Lefts run 24, 99 and so on to 399, leaving 26 between sliders.
        Slider->SetLeft(24 + 75 * Index);
        Slider->SetTop(16);
        Slider->SetWidth(49);
        Slider->SetHeight(249);
    }
}
