#pragma once

#include "TControl.h"

// A lightweight control: no window of its own, drawn on its parent's surface and fed pointer
// events by its parent.
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
};
