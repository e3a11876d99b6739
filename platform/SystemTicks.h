#pragma once

#include <cstdint>

// Milliseconds since the system started, from the system's own counter, in 64 bits. Kept
// apart from TickCount.h: on Windows its source includes windows.h, whose GetTickCount must
// never meet ours.
std::uint64_t SystemMilliseconds();
