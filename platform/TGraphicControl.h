#pragma once

#include "TCanvas.h"
#include "TControl.h"

// A lightweight control: no window of its own, drawn on its parent's surface and fed pointer
// events by its parent.
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;

    // Paints the control on a canvas whose origin is the control's top-left corner.
    void PaintTo(TCanvas& Target);

  protected:
    // The canvas being painted on; there is one only while the control paints.
    TCanvas* Canvas() const { return FCanvas; }

  private:
    TCanvas* FCanvas = nullptr;
};
