#pragma once

#include <vector>

#include "TWinControl.h"

// A windowed parent with no surface: it only records which rectangles it was asked to repaint.
class RecordingParent final : public TWinControl {
  public:
    using TWinControl::TWinControl;

    void InvalidateRect(const TRect& Rect) override { Invalidated.push_back(Rect); }

    std::vector<TRect> Invalidated;
};
