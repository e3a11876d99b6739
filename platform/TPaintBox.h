#pragma once

#include "TGraphicControl.h"

// A graphic control that its subclasses draw themselves.
class TPaintBox : public TGraphicControl {
  public:
    explicit TPaintBox(TComponent* AOwner);

  protected:
    // Starts the canvas with the control's font and its colour as the brush.
    void Paint() override;
};
