#pragma once

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>

#include "TRect.h"

// A rectangle whose edges lie in the int range, as every control's do.
inline QRect ToQRect(const TRect& Rect) {
    return QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

// The pixel holding a coordinate that Qt gives as a double, clamped into the int range: where
// pointer positions come in.
inline int ToPixel(double Coordinate) {
    if (std::isnan(Coordinate)) return 0;
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::floor(Coordinate), Lowest, Highest));
}
