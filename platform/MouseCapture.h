#pragma once

#include <vector>

class TControl;

// The controls that pointers have captured. The mouse: the one control a left press captured,
// which gets every mouse event until the left button is released. A touch screen: each finger,
// by its touch point's id, holds the control it pressed until it lifts.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

TControl* GetTouchCapture(int TouchId);
// A null control lets the finger go.
void SetTouchCapture(int TouchId, TControl* Control);
std::vector<int> TouchCaptureIds();

// A control that goes, or moves elsewhere, is let go by every pointer.
void ForgetCaptures(const TControl* Control);
