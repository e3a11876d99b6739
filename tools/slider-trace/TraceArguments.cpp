/*
 * Turns the words of the command line into a request, options first and then steps, in one pass
 * from left to right. The first mistake ends the parse with a message that names the option or
 * step at fault, so later words are not looked at. Numbers of every type go through one strict
 * reader, and range checks follow where an option needs them. An option word after the first step
 * is read as part of the steps.
 */
#include "TraceArguments.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

// Reads the whole of Text as a decimal number, or returns nothing and puts the reason in Why,
// which is left alone on success. std::from_chars takes no leading space or plus sign, and no
// minus for an unsigned type, so "-5" is not a whole number for a period but is one for a height.
template <class TNumber>
std::optional<TNumber> NumberOf(const std::string& Text, std::string& Why) {
    TNumber Value{};
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error == std::errc::result_out_of_range) {
        Why = "\"" + Text + "\" does not fit";
        return std::nullopt;
    }
    // The End test turns down trailing characters: "15ms" parses as 15 but stops at the "m".
    if (Error != std::errc() || End != Text.data() + Text.size() || Text.empty()) {
        Why = "\"" + Text + "\" is not a whole number";
        return std::nullopt;
    }
    return Value;
}

TTraceRequest Mistake(std::string Message) {
    return {TTraceRequest::TWhat::Mistake, {}, std::move(Message)};
}

}  // namespace

// The defaults in this text are written by hand: 249, 15, 0 and 1000000 repeat the initial values
// in TTraceOptions, and the motion's numbers belong to fader::TickProfile. A change there must be
// made here too.
std::string TraceUsage() {
    return R"(usage: slider-trace [OPTION...] STEP...

Runs a volume slider through a gesture, with a timer event every period, and prints how its
handle moved as CSV: ms since the first step, handle top, target top, phase (rest, held off,
down, up slow, up fast). The trace goes on after the last step until the handle rests, or for a
minute at most.

Steps, in order of time; MS counts from the start of the clock:
  press Y @MS     press (and hold) at pointer y Y, relative to the slider's top
  drag Y @MS      move the held pointer to y Y
  release @MS     let go

Options:
  --height PX       the slider's height in pixels (default 249)
  --period MS       the motion timer's period (default 15)
  --clock-start MS  the tick counter's value at the start (default 0; 4294966296 shows the
                    32-bit counter wrapping a second in)
  --max-rows N      refuse a gesture whose trace could have more rows (default 1000000)

The motion's numbers, to trace a variant before trying it:
  --hold-off MS     nothing moves until this long after the press (default 120)
  --slow-phase MS   upward travel is slow until this long after the press (default 700)
  --slow-step PX    upward pixels per tick in the slow phase (default 1)
  --fast-step PX    upward pixels per tick after it (default 2)
  --down-step PX    downward pixels per tick (default 15)

  -h, --help        print this and exit
  --version         print the version and exit
An option's value may also follow it after "=", as in --height=300.

Exit status: 0 when the trace was written, 1 when it could not be written, 2 for a mistake
on the command line.

Example: slider-trace press 200 @0 drag 40 @350 release @1200
)";
}

// A Trace result holds at least one step, times that never go down, a period of at least 1 and a
// height of at least 0, which MostRowsOf and WriteTrace build on. Other results carry default
// options with no steps, so look at What first.
TTraceRequest ParseTraceArguments(const std::vector<std::string>& Arguments) {
    TTraceRequest Request{TTraceRequest::TWhat::Trace, {}, {}};
    TTraceOptions& Options = Request.Options;
    std::size_t Index = 0;
    std::string Why;
    // Tests only the start of the word. A lone "-" also counts as an option, and is then refused
    // as unknown.
    for (; Index < Arguments.size() && Arguments[Index].rfind("-", 0) == 0; ++Index) {
        const std::string& Word = Arguments[Index];
        // Returns at once, so help wins over mistakes further right but not over those already
        // met.
        if (Word == "--help" || Word == "-h") return {TTraceRequest::TWhat::Help, {}, {}};
        if (Word == "--version") return {TTraceRequest::TWhat::Version, {}, {}};
        const std::size_t Equals = Word.find('=');
        // Without "=", Equals is npos and the name is the whole word.
        const std::string Name = Word.substr(0, Equals);
        const bool Timing = Name == "--hold-off" || Name == "--slow-phase";
        const bool Step = Name == "--slow-step" || Name == "--fast-step" || Name == "--down-step";
        if (Name != "--height" && Name != "--period" && Name != "--clock-start" &&
            Name != "--max-rows" && !Timing && !Step)
            return Mistake(Name + ": unknown option; see --help");
        // Must come before the ++Index below, which would otherwise step past the last argument.
        if (Equals == std::string::npos && Index + 1 >= Arguments.size())
            return Mistake(Name + ": needs a value");
        // Takes the next word even if it starts with "-", so "--height -5" reaches the range check
        // instead of being read as another option. "--height=" gives an empty value, which
        // NumberOf refuses.
        const std::string Value =
            Equals == std::string::npos ? Arguments[++Index] : Word.substr(Equals + 1);
        if (Step) {
            const auto Pixels = NumberOf<int>(Value, Why);
            if (!Pixels) return Mistake(Name + ": " + Why);
            if (*Pixels < 1) return Mistake(Name + ": must be at least 1 pixel");
            // The conditional picks the field itself, not a copy, and the assignment goes through
            // it. Given twice, an option keeps its last value.
            fader::TickProfile& P = Options.Profile;
            (Name == "--slow-step"   ? P.slowUpStep
             : Name == "--fast-step" ? P.fastUpStep
                                     : P.downStep) = *Pixels;
        } else if (Timing) {
            const auto Ms = NumberOf<std::uint32_t>(Value, Why);
            if (!Ms) return Mistake(Name + ": " + Why);
            (Name == "--hold-off" ? Options.Profile.holdOffMs : Options.Profile.slowPhaseMs) = *Ms;
        } else if (Name == "--max-rows") {
            const auto Rows = NumberOf<std::uint64_t>(Value, Why);
            if (!Rows) return Mistake(Name + ": " + Why);
            // 0 is accepted but refuses every trace, as the bound is at least 2 rows even for one
            // step.
            Options.MaxRows = *Rows;
        } else if (Name == "--height") {
            const auto Height = NumberOf<int>(Value, Why);
            if (!Height) return Mistake(Name + ": " + Why);
            if (*Height < 0) return Mistake(Name + ": the height cannot be below 0");
            Options.Height = *Height;
        } else {
            const auto Number = NumberOf<std::uint32_t>(Value, Why);
            if (!Number) return Mistake(Name + ": " + Why);
            // The trace divides by the period, so 0 must not get through; for the clock's start it
            // is a normal value.
            if (Name == "--period" && *Number == 0) return Mistake(Name + ": must be at least 1");
            (Name == "--period" ? Options.Period : Options.ClockStart) = *Number;
        }
    }
    if (Index == Arguments.size()) return Mistake("no steps; see --help");

    while (Index < Arguments.size()) {
        // Steps holds only finished steps, so the one being read is numbered one higher, counting
        // from 1.
        const std::size_t Number = Options.Steps.size() + 1;
        const std::string& Word = Arguments[Index];
        TGestureStep Step{TGestureStep::TKind::Release, 0, 0, Word};
        // Words in the step, its name included: 2 for a release, 3 for a press or drag.
        std::size_t Needed = 2;
        if (Word == "press" || Word == "drag") {
            Step.Kind = Word == "press" ? TGestureStep::TKind::Press : TGestureStep::TKind::Drag;
            Needed = 3;
        } else if (Word != "release") {
            return Mistake("step " + std::to_string(Number) + " \"" + Word +
                           "\": unknown step; steps are press Y @MS, drag Y @MS, release @MS");
        }
        // Gathers what words there are before checking that they suffice, so the message can quote
        // an unfinished step: "press 200" at the end is shown as typed, followed by the form it
        // should have.
        for (std::size_t Part = 1; Part < Needed && Index + Part < Arguments.size(); ++Part)
            Step.Text += " " + Arguments[Index + Part];
        const std::string Where = "step " + std::to_string(Number) + " \"" + Step.Text + "\": ";
        // Past this check, the reads at Index + 1 and Index + Needed - 1 stay within the
        // arguments.
        if (Index + Needed > Arguments.size())
            return Mistake(Where + "incomplete; it is " +
                           (Needed == 3 ? Word + " Y @MS" : "release @MS"));
        if (Needed == 3) {
            // May be negative or beyond the height: the pointer's position is not checked against
            // the slider.
            const auto Y = NumberOf<int>(Arguments[Index + 1], Why);
            if (!Y) return Mistake(Where + Why);
            Step.Y = *Y;
        }
        // The time is the step's last word. The test for an empty word comes first, so that
        // Time[0] is a real character and substr(1) has something to skip.
        const std::string& Time = Arguments[Index + Needed - 1];
        if (Time.empty() || Time[0] != '@') return Mistake(Where + "its time must be written @MS");
        const auto At = NumberOf<std::uint32_t>(Time.substr(1), Why);
        if (!At) return Mistake(Where + Why);
        Step.At = *At;
        // Equal times are allowed and keep the order typed. An earlier time is refused because
        // WriteTrace looks only at the next step, and MostRowsOf takes the first and last steps as
        // the ends of the span.
        if (!Options.Steps.empty() && Step.At < Options.Steps.back().At)
            return Mistake(Where + "its time " + std::to_string(Step.At) +
                           " comes before the step before it, at " +
                           std::to_string(Options.Steps.back().At));
        Options.Steps.push_back(Step);
        Index += Needed;
    }
    return Request;
}
