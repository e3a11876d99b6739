#pragma once

#include <string>

#include "TColor.h"

// A text font. A negative Height is the characters' height in pixels; a positive one the
// height of the whole text cell.
struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;
    TColor Color = clWindowText;

    friend bool operator==(const TFont&, const TFont&) = default;
};
