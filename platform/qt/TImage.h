#pragma once

#include "TPicture.h"
#include "TGraphicControl.h"

// A picture on its parent's surface, drawn at the control's top-left corner.
class TImage : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    TPicture& Picture() { return FPicture; }

protected:
    void Paint() override;

private:
    TPicture FPicture;
};
