#pragma once

#include "TGraphicControl.h"

// A lowered box: a one-pixel frame, darker along the top and left, lighter along the bottom and
// right, as if the area inside were pressed into the window.
class TBevel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

  protected:
    void Paint() override;
};
