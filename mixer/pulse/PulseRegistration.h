#pragma once

#include "mixer/BackendRegistry.h"

namespace mixer {

// The sound server's backend: made when a channel is one of its sinks or streams, or when no
// channel is set and every device shows.
BackendKind PulseBackendKind();

}  // namespace mixer
