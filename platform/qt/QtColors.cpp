#include "QtColors.h"

#include <algorithm>

QColor ToQColor(TColor Color, const QPalette& Palette) {
    if (!IsSystemColor(Color)) return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
    switch (Color) {
        case clWindowText:
            return Palette.color(QPalette::WindowText);
        case clBtnShadow:
            return Palette.color(QPalette::Dark);
        case clBtnHighlight:
            return Palette.color(QPalette::Light);
        // The face that windows and buttons share, and any other system colour.
        default:
            return Palette.color(QPalette::Window);
    }
}

TColor FromQColor(const QColor& Color) {
    return RGBColor(static_cast<std::uint8_t>(Color.red()),
                    static_cast<std::uint8_t>(Color.green()),
                    static_cast<std::uint8_t>(Color.blue()));
}

QFont ToQFont(const TFont& Font) {
    QFont Result(QString::fromStdString(Font.Name));
    // Pixel sizes keep text the same on every device, as the layout in pixels expects.
    if (Font.Height != 0) {
        // Beyond a few thousand pixels no text is legible, and Qt gives up on the font.
        const long long Pixels =
            Font.Height < 0 ? -static_cast<long long>(Font.Height) : Font.Height;
        Result.setPixelSize(static_cast<int>(std::min(Pixels, 4096LL)));
    }
    Result.setBold(Font.Style.Bold);
    Result.setItalic(Font.Style.Italic);
    Result.setUnderline(Font.Style.Underline);
    Result.setStrikeOut(Font.Style.StrikeOut);
    return Result;
}
