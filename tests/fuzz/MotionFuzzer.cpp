// Turns its input into presses, drags and releases of any button at any y, timer events after
// clock steps of any size (across the wrap too) and changes of height, applied to a slider,
// and stops at the first event after which the slider broke a motion rule.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "MotionReferee.h"
#include "SliderSubject.h"

namespace {

// The range takes in both ends, so every enumerator from mbLeft to mbMiddle can come out.
TMouseButton AnyButton(FuzzedDataProvider& In) {
    return static_cast<TMouseButton>(In.ConsumeIntegralInRange<int>(mbLeft, mbMiddle));
}

TShiftState AnyShift(FuzzedDataProvider& In) {
    const auto Bits = In.ConsumeIntegral<std::uint8_t>();
    TShiftState Shift;
    // Bit n of the byte includes the element whose value is n. The set is drawn apart from the
    // button, so an event can carry a shift state that does not match it.
    for (int Element = ssShift; Element <= ssDouble; ++Element)
        if (Bits & (1u << Element)) Shift.Include(static_cast<TShiftStateElement>(Element));
    return Shift;
}

// The first choice picks from listed edge heights, the second from 0 to 1000, and the last takes
// any int, negative ones too.
int AnyHeight(FuzzedDataProvider& In) {
    switch (In.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return In.PickValueInArray({0, 1, 14, 15, 16, 249, std::numeric_limits<int>::max()});
        case 1:
            return In.ConsumeIntegralInRange<int>(0, 1000);
        default:
            return In.ConsumeIntegral<int>();
    }
}

// The two narrow ranges keep short steps frequent: a step drawn evenly from all 32 bits would
// almost never be 2000 or less.
std::uint32_t AnyClockStep(FuzzedDataProvider& In) {
    switch (In.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return In.ConsumeIntegralInRange<std::uint32_t>(0, 40);
        case 1:
            return In.ConsumeIntegralInRange<std::uint32_t>(0, 2000);
        default:
            return In.ConsumeIntegral<std::uint32_t>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider In(Data, Size);
    MotionReferee<SliderSubject> Referee(In.ConsumeIntegral<std::uint32_t>());
    // Each pass uses up input, so the loop ends. If the data runs out in the middle of an event,
    // the provider returns the lowest value of each range, so the event is still applied whole,
    // with y at the lowest int.
    while (In.remaining_bytes() > 0) {
        TVerdict Broken;
        switch (In.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: {
                // Drawn into locals first because C++ does not fix the order in which arguments
                // are evaluated; the same input must give the same event under every compiler.
                const TMouseButton Button = AnyButton(In);
                const TShiftState Shift = AnyShift(In);
                Broken = Referee.Press(Button, Shift, In.ConsumeIntegral<int>());
                break;
            }
            case 1: {
                const TShiftState Shift = AnyShift(In);
                Broken = Referee.Move(Shift, In.ConsumeIntegral<int>());
                break;
            }
            case 2: {
                const TMouseButton Button = AnyButton(In);
                const TShiftState Shift = AnyShift(In);
                Broken = Referee.Release(Button, Shift, In.ConsumeIntegral<int>());
                break;
            }
            case 3:
                Broken = Referee.Resize(AnyHeight(In));
                break;
            default:
                Broken = Referee.Tick(AnyClockStep(In));
                break;
        }
        // An empty verdict means that the rules held. Aborting makes libFuzzer keep the input that
        // led here.
        if (Broken) {
            std::fprintf(stderr, "motion rule broken: %s\n", Broken->c_str());
            std::abort();
        }
    }
    return 0;
}
