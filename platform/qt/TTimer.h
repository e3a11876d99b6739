#pragma once

#include <memory>

#include "TComponent.h"

// Calls OnTimer every Interval milliseconds while it is enabled and has a handler, on the GUI
// thread, from the message loop. The events keep to their schedule through small delays; an
// event more than a little late is one event, and the schedule starts again from it, so that
// missed periods are not made up and no interval comes out much shorter than Interval.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

    // Whether the timer is counting now.
    bool Running() const;

  private:
    void Update();
    void Fire();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    int FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
};
