#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since system start, wrapping modulo 2^32 (about every 49.7 days).
std::uint32_t GetTickCount();

// Replaces the clock behind GetTickCount, for tests, benchmarks and tools; an empty function
// gives back the system clock.
void SetTickCountSource(std::function<std::uint32_t()> Source);
