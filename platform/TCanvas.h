#pragma once

#include <string>

#include "TColor.h"
#include "TFont.h"
#include "TRect.h"

class TPicture;

enum class TTextWrap { None, Words };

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
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // Draws Text (UTF-8) in the font's colour, the text cell's top-left corner at (X, Y), on an
    // opaque background of the brush colour.
    virtual void TextOut(int X, int Y, const std::string& Text) = 0;
    // The height in pixels of Text's text cell in the font.
    virtual int TextHeight(const std::string& Text) = 0;
    // Fills the rectangle with the brush, without an outline.
    virtual void FillRect(const TRect& Rect) = 0;
    // Draws Text in the font from the rectangle's top-left corner, line by line, clipped to the
    // rectangle; CR LF, LF and (with TTextWrap::Words) the rectangle's width break lines.
    virtual void TextInRect(const TRect& Rect, const std::string& Text, TTextWrap Wrap) = 0;
    // Draws the picture with its top-left corner at (X, Y).
    virtual void Draw(int X, int Y, const TPicture& Picture) = 0;

    TPen Pen;
    TBrush Brush;
    TFont Font;
};
