/*
 * Keeps one mouse capture and a map from touch id to control, shared by all callers. The pointers
 * own nothing and are not cleared by themselves. ForgetCaptures must therefore run before a
 * captured control is destroyed.
 */
#include "MouseCapture.h"

#include <map>

namespace {
TControl* CaptureControl = nullptr;
std::map<int, TControl*> TouchCaptures;
}  // namespace

TControl* GetCaptureControl() { return CaptureControl; }

void SetCaptureControl(TControl* Control) { CaptureControl = Control; }

TControl* GetTouchCapture(int TouchId) {
    const auto Found = TouchCaptures.find(TouchId);
    return Found == TouchCaptures.end() ? nullptr : Found->second;
}

void SetTouchCapture(int TouchId, TControl* Control) {
    if (Control)
        TouchCaptures[TouchId] = Control;
    else
        TouchCaptures.erase(TouchId);
}

// Returns a copy, so the caller may change captures while walking the ids.
std::vector<int> TouchCaptureIds() {
    std::vector<int> Ids;
    for (const auto& [Id, Control] : TouchCaptures) Ids.push_back(Id);
    return Ids;
}

void ForgetCaptures(const TControl* Control) {
    if (CaptureControl == Control) CaptureControl = nullptr;
    std::erase_if(TouchCaptures, [Control](const auto& Entry) { return Entry.second == Control; });
}
