/*
 * Weighs each colour's linearised channels into a luminance, then compares the two luminances, in
 * whichever order they come.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(std::uint8_t Channel) {
    const double Value = Channel / 255.0;
    return Value <= 0.03928 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4);
}

double Luminance(TColor Color) {
    return 0.2126 * Linear(RedOf(Color)) + 0.7152 * Linear(GreenOf(Color)) +
           0.0722 * Linear(BlueOf(Color));
}

}  // namespace

double ContrastRatio(TColor First, TColor Second) {
    const double A = Luminance(First);
    const double B = Luminance(Second);
    // The 0.05 keeps the divisor above zero for black: with white it gives 1.05 / 0.05 = 21.
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}
