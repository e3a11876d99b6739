#pragma once

#include "uSlider.h"

// A slider whose pointer handlers a test can call, as the slider's parent would.
class SliderProbe final : public TSlider {
  public:
    using TSlider::MouseDown;
    using TSlider::MouseMove;
    using TSlider::MouseUp;
    using TSlider::TSlider;
};
