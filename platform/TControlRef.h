#pragma once

#include <memory>

class TControl;

// Holds on to a control for a while, as a pointer's capture does: it lapses when the control is
// destroyed or moves to another parent, since it no longer stands where it was pressed.
class TControlRef {
  public:
    TControlRef() = default;
    explicit TControlRef(const TControl& Control);

    // The control, or none once the reference has lapsed.
    TControl* Get() const { return FControl.lock().get(); }

  private:
    std::weak_ptr<TControl> FControl;
};
