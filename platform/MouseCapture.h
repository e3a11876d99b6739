#pragma once

class TControl;

// The one control that a left press has captured the pointer for, or none. Every pointer event
// goes to it until the left button is released.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
