#pragma once

#include "TColor.h"

// How well one colour reads against another, as the accessibility guidelines measure it: from
// 1 (the same luminance) to 21 (black on white). Text wants at least 4.5. Both colours are
// plain colours, not system ones.
double ContrastRatio(TColor First, TColor Second);
