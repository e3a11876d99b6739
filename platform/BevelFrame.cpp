/*
 * Draws the frame as four one-pixel strips, so the area inside keeps whatever was drawn there
 * before.
 */
#include "BevelFrame.h"

void DrawBevelFrame(TCanvas& Canvas, int Width, int Height, TColor TopLeft, TColor BottomRight) {
    Canvas.Pen.Color = TopLeft;
    Canvas.Rectangle(0, 0, Width - 1, 1);
    Canvas.Rectangle(0, 0, 1, Height);
    Canvas.Pen.Color = BottomRight;
    Canvas.Rectangle(Width - 1, 0, Width, Height);
    Canvas.Rectangle(1, Height - 1, Width, Height);
}
