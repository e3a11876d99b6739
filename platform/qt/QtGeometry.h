#pragma once

#include <QRect>
#include <algorithm>

#include "TRect.h"

// Far beyond any surface Qt can have: coordinates past it lie off every surface as surely as
// where they were, and the sizes between them stay well inside the int range.
inline constexpr int Reach = 1 << 26;

inline int WithinReach(int Coordinate) { return std::clamp(Coordinate, -Reach, Reach); }

inline QRect ToQRect(const TRect& Rect) {
    return QRect(QPoint(WithinReach(Rect.Left), WithinReach(Rect.Top)),
                 QPoint(WithinReach(Rect.Right) - 1, WithinReach(Rect.Bottom) - 1));
}
