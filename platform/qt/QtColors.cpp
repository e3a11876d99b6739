/*
 * Translates colours both ways between the program and Qt: system colours are looked up in the
 * given palette on the way out, while the way back gives only red, green and blue.
 */
#include "QtColors.h"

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
    // Alpha is dropped: a half-transparent red comes back as plain red.
    return RGBColor(static_cast<std::uint8_t>(Color.red()),
                    static_cast<std::uint8_t>(Color.green()),
                    static_cast<std::uint8_t>(Color.blue()));
}
