/*
 * Sets a starting size and, before subclasses draw, the canvas's font and brush; Paint relies on
 * PaintTo having set the canvas.
 */
#include "TPaintBox.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(Left(), Top(), 105, 105);
}

void TPaintBox::Paint() {
    TGraphicControl::Paint();
    Canvas()->Font = Font();
    Canvas()->Brush.Color = Color();
}
