#pragma once

#include "TWidgetControl.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A windowed control that holds others on a face of its own colour, inside an optional one-pixel
// bevel and a border of BorderWidth pixels that aligned children keep clear of.
class TPanel : public TWidgetControl {
  public:
    explicit TPanel(TComponent* AOwner);

    // What a form description may set of it.
    static TSettings Settings();

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    int BorderWidth() const { return FBorderWidth; }
    // Widths below zero are taken as zero, and widths too wide for any panel as the widest.
    void SetBorderWidth(int Value);

  protected:
    TRect AlignRect() const override;
    void PaintWindow(TCanvas& Canvas) override;

  private:
    TPanelBevel FBevelOuter = bvRaised;
    int FBorderWidth = 0;
};
