#pragma once

#include "mixer/BackendRegistry.h"

namespace mixer {

// Network devices over OSC: the [[device]] tables, and a backend for each device that a
// channel names.
BackendKind OscBackendKind();

}  // namespace mixer
