#pragma once

#include "TBevel.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TTimer.h"

// The demonstration window: six sliders on the "Example" page, the rules they follow on the
// "Explanation" page, and the maker's banner below.
class TSliderExampleForm : public TForm {
  public:
    explicit TSliderExampleForm(TComponent* AOwner);

    TTimer* Timer1 = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* KelveshLogo = nullptr;
    TLabel* Label10 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* ExampleSheet = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TBevel* Bevel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label1 = nullptr;

    // Gives every slider its motion step.
    void Timer1Timer(TObject* Sender);
    // Puts the row of sliders on the "Example" page.
    void FormCreate(TObject* Sender);

  protected:
    void DeclarePublished(TPublished& Published) override;
};

extern TSliderExampleForm* SliderExampleForm;
