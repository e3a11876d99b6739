#include "QtFonts.h"

#include <algorithm>
#include <cstdlib>

QFont ToQFont(const TFont& Font) {
    QFont Result(QString::fromStdString(Font.Name));
    // Pixel sizes keep text the same on every device, as the layout in pixels expects.
    if (Font.Height != 0) {
        // Beyond a few thousand pixels no text is legible, and Qt gives up on the font.
        constexpr int Legible = 4096;
        Result.setPixelSize(std::abs(std::clamp(Font.Height, -Legible, Legible)));
    }
    Result.setBold(Font.Style.Bold);
    Result.setItalic(Font.Style.Italic);
    Result.setUnderline(Font.Style.Underline);
    Result.setStrikeOut(Font.Style.StrikeOut);
    return Result;
}
