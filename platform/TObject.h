#pragma once

#include <functional>

// The root of every class of the component layer.
class TObject {
  public:
    virtual ~TObject() = default;
};

// An event handler: told who raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
