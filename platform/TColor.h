#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR, or a system colour (high byte 0xFF, low byte the system colour's index)
// that is looked up in the window system's palette when drawing.
enum TColor : std::uint32_t {};

constexpr TColor RGBColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return static_cast<TColor>(Red | (Green << 8) | (Blue << 16));
}
constexpr std::uint8_t RedOf(TColor Color) {
    return Color & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor Color) {
    return (Color >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor Color) {
    return (Color >> 16) & 0xFF;
}

constexpr std::uint32_t SystemColorFlag = 0xFF000000;
constexpr bool IsSystemColor(TColor Color) {
    return (Color & SystemColorFlag) == SystemColorFlag;
}

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clGray = RGBColor(128, 128, 128);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clYellow = RGBColor(255, 255, 0);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);

inline constexpr TColor clWindowText = static_cast<TColor>(SystemColorFlag | 8);
inline constexpr TColor clBtnFace = static_cast<TColor>(SystemColorFlag | 15);
inline constexpr TColor clBtnShadow = static_cast<TColor>(SystemColorFlag | 16);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(SystemColorFlag | 20);
