#pragma once

#include <memory>

#include "ComponentSettings.h"
#include "TComponent.h"

// Calls OnTimer every Interval milliseconds while it is enabled and has a handler, on the GUI
// thread, from the message loop. A late event is one event: missed periods are not made up,
// and an event that would come much sooner than Interval after the one before, to catch up
// with the schedule, is left out.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    // What a form description may set of it.
    static TSettings Settings();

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

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    int FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
};
