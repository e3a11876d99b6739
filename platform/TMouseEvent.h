#pragma once

#include "TShiftState.h"

// One pointer event for a control, in coordinates relative to its top-left corner.
struct TMouseEvent {
    enum class TKind { Down, Move, Up };

    TKind Kind;
    TMouseButton Button;  // the button pressed or released; not looked at for a move
    TShiftState Shift;
    int X;
    int Y;
};
