#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "fader/common_export.h"

namespace fader {

// For tests: where a fader (a FaderWidget or a Quick Fader) takes the time from from now on,
// milliseconds that wrap modulo 2^32; an empty function gives it back its monotonic clock.
// Returns false for an object that is not a fader.
FADER_COMMON_EXPORT bool setTestClock(QObject* fader, std::function<std::uint32_t()> clock);

}  // namespace fader
