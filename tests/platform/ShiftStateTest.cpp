/*
 * Checks TShiftState as a set, testing elements for absence as well as presence.
 */
#include <gtest/gtest.h>

#include "TShiftState.h"

namespace {

TEST(ShiftState, HoldsExactlyWhatItWasGiven) {
    const TShiftState Empty{};
    const TShiftState LeftDouble{ssLeft, ssDouble};
    for (TShiftStateElement Element :
         {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble}) {
        EXPECT_FALSE(Empty.Contains(Element));
        EXPECT_EQ(LeftDouble.Contains(Element), Element == ssLeft || Element == ssDouble);
    }
}

TEST(ShiftState, IncludeAndExcludeChangeOneElement) {
    TShiftState Shift{ssRight};
    // Include must return the set itself, not a copy, for the chained Exclude to reach Shift.
    Shift.Include(ssLeft).Exclude(ssRight);
    EXPECT_EQ(Shift, (TShiftState{ssLeft}));
}

}  // namespace
