#pragma once

#include <cstdint>

#include "ManualClock.h"
#include "RecordingParent.h"
#include "SliderProbe.h"

// A slider on a parent that records repaint requests, driven by a clock of the test's own.
struct MotionRig {
    explicit MotionRig(int Height, std::uint32_t ClockStart = 0) : Clock(ClockStart) {
        Slider->SetParent(&Parent);
        Slider->SetBounds(0, 0, 49, Height);
        Parent.Invalidated.clear();
    }

    int Repaints() const { return static_cast<int>(Parent.Invalidated.size()); }

    RecordingParent Parent{nullptr};
    ManualClock Clock;
    SliderProbe* Slider = new SliderProbe(&Parent);
};
