/*
 * Lends the control a canvas for the length of one Paint call.
 */
#include "TGraphicControl.h"

void TGraphicControl::PaintTo(TCanvas& Target) {
    FCanvas = &Target;
    Paint();
    FCanvas = nullptr;
}
