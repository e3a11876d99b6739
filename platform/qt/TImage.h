#pragma once

#include "TBitmap.h"
#include "TGraphicControl.h"

// A picture on its parent's surface, drawn at the control's top-left corner.
class TImage : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    TBitmap& Picture() { return FPicture; }

protected:
    void Paint() override;

private:
    TBitmap FPicture;
};
