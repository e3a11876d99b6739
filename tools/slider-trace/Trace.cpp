#include "Trace.h"

#include <algorithm>
#include <memory>

#include "TickCount.h"
#include "uSlider.h"

namespace {

const char* NameOf(TMotionPhase Phase) {
    switch (Phase) {
        case TMotionPhase::Resting:
            return "rest";
        case TMotionPhase::HeldOff:
            return "held off";
        case TMotionPhase::Down:
            return "down";
        case TMotionPhase::UpSlow:
            return "up slow";
        case TMotionPhase::UpFast:
            return "up fast";
    }
    return "";
}

}  // namespace

std::uint64_t MostRowsOf(const TTraceOptions& Options) {
    const std::uint64_t Span =
        std::uint64_t{Options.Steps.back().At} + LongestTail - Options.Steps.front().At;
    return Options.Steps.size() + Span / Options.Period + 1;
}

bool WriteTrace(const TTraceOptions& Options, std::ostream& Out) {
    std::uint32_t Now = Options.ClockStart;
    SetTickCountSource([&Now] { return Now; });
    const auto Slider = std::make_unique<TSlider>(nullptr);
    Slider->SetBounds(0, 0, 49, Options.Height);

    Out << "ms,handle_top,target_top,phase\n";
    const std::uint32_t First = Options.Steps.front().At;
    const std::uint32_t Last = Options.Steps.back().At;
    const auto Row = [&](std::uint64_t At) {
        Out << At - First << ',' << Slider->HandleTop() << ',' << Slider->TargetTop() << ','
            << NameOf(Slider->Phase()) << '\n';
    };

    std::size_t NextStep = 0;
    // Before the first step the slider rests and its timer events change nothing: the first
    // one that counts is the first at or after it.
    const std::uint64_t Period = Options.Period;
    std::uint64_t NextTick = std::max<std::uint64_t>((First + Period - 1) / Period, 1) * Period;
    while (true) {
        const bool StepDue =
            NextStep < Options.Steps.size() && Options.Steps[NextStep].At <= NextTick;
        if (!StepDue && NextStep == Options.Steps.size() &&
            (Slider->HandleTop() == Slider->TargetTop() ||
             NextTick > std::uint64_t{Last} + LongestTail))
            break;
        const std::uint64_t At = StepDue ? Options.Steps[NextStep].At : NextTick;
        Now = static_cast<std::uint32_t>(Options.ClockStart + At);
        if (StepDue) {
            const TGestureStep& Step = Options.Steps[NextStep++];
            switch (Step.Kind) {
                case TGestureStep::TKind::Press:
                    Slider->Perform({TMouseEvent::TKind::Down, mbLeft, {ssLeft}, 0, Step.Y});
                    break;
                case TGestureStep::TKind::Drag:
                    Slider->Perform({TMouseEvent::TKind::Move, mbLeft, {ssLeft}, 0, Step.Y});
                    break;
                case TGestureStep::TKind::Release:
                    Slider->Perform({TMouseEvent::TKind::Up, mbLeft, {}, 0, 0});
                    break;
            }
        } else {
            Slider->TimerTick();
            NextTick += Options.Period;
        }
        Row(At);
        if (!Out) break;
    }
    SetTickCountSource({});
    return static_cast<bool>(Out.flush());
}
