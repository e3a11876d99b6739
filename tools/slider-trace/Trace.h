#pragma once

#include <string>

#include "TraceArguments.h"

// Runs a slider through the gesture, a timer event every period, and returns the trace as CSV
// with a header row: one row after every step and every timer event, from the first step on,
// until the handle rests after the last step, or a minute after it at most.
std::string TraceCsv(const TTraceOptions& Options);
