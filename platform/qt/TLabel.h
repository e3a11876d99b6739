#pragma once

#include <string>

#include "ComponentSettings.h"
#include "TGraphicControl.h"

// A text on its parent's surface, on the label's colour. With AutoSize it takes the size of its
// text; with WordWrap it breaks lines at its width, and AutoSize then changes only its height.
class TLabel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    // What a form description may set of it.
    static TSettings Settings();

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    void Loaded() override;

  protected:
    void Paint() override;

  private:
    void AdjustSize();

    std::string FCaption;
    bool FAutoSize = true;
    bool FWordWrap = false;
};
