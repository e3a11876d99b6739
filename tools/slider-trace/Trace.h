#pragma once

#include <cstdint>
#include <ostream>

#include "TraceArguments.h"

// How long the trace goes on after the last step, at most, in milliseconds.
inline constexpr std::uint32_t LongestTail = 60'000;

// The most rows the trace of these options can have.
std::uint64_t MostRowsOf(const TTraceOptions& Options);

// Runs a slider through the gesture, a timer event every period, and writes the trace as CSV
// with a header row, row by row as it goes: one row after every step and every timer event,
// from the first step on, until the handle rests after the last step, or a minute after it at
// most. Stops at the first row that Out fails to take, and says whether all were taken.
bool WriteTrace(const TTraceOptions& Options, std::ostream& Out);
