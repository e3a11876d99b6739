#pragma once

#include <string>

#include "TColor.h"

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

// A text font. A negative Height is the characters' height in pixels; a positive one the
// height of the whole text cell.
struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style;

    friend bool operator==(const TFont&, const TFont&) = default;
};
