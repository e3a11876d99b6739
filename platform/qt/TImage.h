#pragma once

#include "ComponentSettings.h"
#include "TGraphicControl.h"
#include "TPicture.h"

// A picture on its parent's surface, drawn at the control's top-left corner.
class TImage : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    // What a form description may set of it.
    static TSettings Settings();

    TPicture& Picture() { return FPicture; }

  protected:
    void Paint() override;

  private:
    TPicture FPicture;
};
