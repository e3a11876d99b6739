#pragma once

#include "TCanvas.h"

// A one-pixel frame around [0, Width) x [0, Height): TopLeft along the top and left edges and
// the bottom-left corner, BottomRight along the bottom and right edges and the top-right corner.
void DrawBevelFrame(TCanvas& Canvas, int Width, int Height, TColor TopLeft, TColor BottomRight);
