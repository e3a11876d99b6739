#include "MouseCapture.h"

namespace {
TControl* CaptureControl = nullptr;
}

TControl* GetCaptureControl() {
    return CaptureControl;
}

void SetCaptureControl(TControl* Control) {
    CaptureControl = Control;
}
