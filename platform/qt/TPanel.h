#pragma once

#include "TWidgetControl.h"

// A windowed control that holds others on a face of its own colour.
class TPanel : public TWidgetControl {
  public:
    explicit TPanel(TComponent* AOwner);
};
