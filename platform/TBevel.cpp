/*
 * Paints the frame over the control's full size in system colours.
 */
#include "TBevel.h"

#include "BevelFrame.h"

void TBevel::Paint() {
    TGraphicControl::Paint();
    DrawBevelFrame(*Canvas(), Width(), Height(), clBtnShadow, clBtnHighlight);
}
