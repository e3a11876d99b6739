#pragma once

#include <string>

#include "TColor.h"
#include "TFont.h"

struct TPen {
    TColor Color = clBlack;  // always solid, 1 pixel wide
};

struct TBrush {
    TColor Color = clWhite;  // always solid
};

// A drawing surface in pixel coordinates. What it draws on is up to the kind of canvas.
class TCanvas {
  public:
    virtual ~TCanvas() = default;

    // Outlines x in [X1, X2) and y in [Y1, Y2) with the pen and fills the inside with the brush.
    virtual void Rectangle(int X1, int Y1, int X2, int Y2) = 0;
    // Draws Text (UTF-8) in the font's colour, the text cell's top-left corner at (X, Y), on an
    // opaque background of the brush colour.
    virtual void TextOut(int X, int Y, const std::string& Text) = 0;
    // The height in pixels of Text's text cell in the font.
    virtual int TextHeight(const std::string& Text) = 0;

    TPen Pen;
    TBrush Brush;
    TFont Font;
};
