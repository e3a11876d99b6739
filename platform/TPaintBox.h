#pragma once

#include "TGraphicControl.h"

// A graphic control that its subclasses draw themselves.
class TPaintBox : public TGraphicControl {
  public:
    explicit TPaintBox(TComponent* AOwner);
};
