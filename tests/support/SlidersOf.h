#pragma once

#include <vector>

#include "TComponent.h"
#include "uSlider.h"

// The sliders that Owner owns, in the order they were made: as a window finds its own.
inline std::vector<TSlider*> SlidersOf(const TComponent& Owner) {
    std::vector<TSlider*> Sliders;
    for (int Index = 0; Index < Owner.ComponentCount(); ++Index)
        if (auto* Slider = dynamic_cast<TSlider*>(Owner.Components(Index)))
            Sliders.push_back(Slider);
    return Sliders;
}
