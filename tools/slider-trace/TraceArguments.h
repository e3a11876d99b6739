#pragma once

#include <fader/TickMotion.h>

#include <cstdint>
#include <string>
#include <vector>

// One step of a gesture, at a time in milliseconds from the start of the clock.
struct TGestureStep {
    enum class TKind { Press, Drag, Release };
    TKind Kind;
    int Y = 0;  // pointer y, relative to the slider's top; unused for a release
    std::uint32_t At = 0;
    std::string Text;  // as the user wrote it, for messages
};

struct TTraceOptions {
    int Height = 249;
    std::uint32_t Period = 15;
    std::uint32_t ClockStart = 0;
    // A longer trace is refused, so that a slip of the finger writes no gigabytes.
    std::uint64_t MaxRows = 1'000'000;
    fader::TickProfile Profile;
    std::vector<TGestureStep> Steps;
};

// What the command line asked for: a trace, the help text, or a mistake with its message.
struct TTraceRequest {
    enum class TWhat { Trace, Help, Version, Mistake } What;
    TTraceOptions Options;
    std::string Message;
};

TTraceRequest ParseTraceArguments(const std::vector<std::string>& Arguments);

// What --help prints.
std::string TraceUsage();
