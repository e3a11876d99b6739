#include "TImage.h"

void TImage::Paint() {
    TGraphicControl::Paint();
    Canvas()->Draw(0, 0, FPicture);
}
