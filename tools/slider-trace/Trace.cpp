/*
 * Simulates a gesture on a slider without waiting for real time. Two streams of events, the steps
 * and the multiples of the period, are merged in order of time; each event moves the clock, acts
 * on one TickMotion and gives one row. The row bound is computed from the options alone, so a
 * caller can refuse a trace before running it. Both functions need at least one step, steps in
 * order of time and a period above 0.
 */
#include "Trace.h"

#include <fader/TickMotion.h>

#include <algorithm>

namespace {

const char* NameOf(fader::Phase Phase) {
    switch (Phase) {
        case fader::Phase::Resting:
            return "rest";
        case fader::Phase::HeldOff:
            return "held off";
        case fader::Phase::Down:
            return "down";
        case fader::Phase::UpSlow:
            return "up slow";
        case fader::Phase::UpFast:
            return "up fast";
    }
    return "";
}

}  // namespace

std::uint64_t MostRowsOf(const TTraceOptions& Options) {
    // Summed in 64 bits, as the last time plus the tail can pass 32. Steps at 0, 350 and 1200 with
    // period 15 give a span of 61200, so 3 + 4080 + 1 = 4084 rows; the 1 is for a tick at both
    // ends of the span.
    const std::uint64_t Span =
        std::uint64_t{Options.Steps.back().At} + LongestTail - Options.Steps.front().At;
    return Options.Steps.size() + Span / Options.Period + 1;
}

bool WriteTrace(const TTraceOptions& Options, std::ostream& Out) {
    fader::TickMotion Motion(Options.Profile);
    Motion.setHeight(Options.Height);

    Out << "ms,handle_top,target_top,phase\n";
    const std::uint32_t First = Options.Steps.front().At;
    const std::uint32_t Last = Options.Steps.back().At;
    std::uint32_t Now = Options.ClockStart;
    // Reads Now by reference, so Now must be set before each call.
    const auto Row = [&](std::uint64_t At) {
        Out << At - First << ',' << Motion.handleTop() << ',' << Motion.targetTop() << ','
            << NameOf(Motion.phase(Now)) << '\n';
    };

    std::size_t NextStep = 0;
    // Before the first step the handle rests and timer events change nothing: the first one
    // that counts is the first at or after it.
    const std::uint64_t Period = Options.Period;
    // Rounds First up to a multiple of the period, but never to 0: with period 15, First 20 gives
    // 30, 30 stays 30, and 0 gives 15.
    std::uint64_t NextTick = std::max<std::uint64_t>((First + Period - 1) / Period, 1) * Period;
    while (true) {
        // On equal times the step goes first, and the tick at that time then gives a row of its
        // own.
        const bool StepDue =
            NextStep < Options.Steps.size() && Options.Steps[NextStep].At <= NextTick;
        if (!StepDue && NextStep == Options.Steps.size() &&
            (Motion.handleTop() == Motion.targetTop() ||
             NextTick > std::uint64_t{Last} + LongestTail))
            break;
        const std::uint64_t At = StepDue ? Options.Steps[NextStep].At : NextTick;
        // The counter wraps, as the system's does.
        Now = static_cast<std::uint32_t>(Options.ClockStart + At);
        if (StepDue) {
            const TGestureStep& Step = Options.Steps[NextStep++];
            switch (Step.Kind) {
                case TGestureStep::TKind::Press:
                    Motion.press(Step.Y, Now);
                    break;
                case TGestureStep::TKind::Drag:
                    Motion.drag(Step.Y);
                    break;
                case TGestureStep::TKind::Release:
                    Motion.release();
                    break;
            }
        } else {
            Motion.tick(Now);
            NextTick += Options.Period;
        }
        Row(At);
        if (!Out) break;
    }
    // Rows may still be buffered, so a write can fail as late as this flush.
    return static_cast<bool>(Out.flush());
}
