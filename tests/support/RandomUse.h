#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "MotionReferee.h"
#include "TShiftState.h"

// The seed of a random test: SLIDER_MOTION_SEED where it is set, to repeat a run, or a new one.
inline std::uint32_t SeedForThisRun() {
    if (const char* Given = std::getenv("SLIDER_MOTION_SEED"))
        return static_cast<std::uint32_t>(std::stoul(Given));
    return std::random_device{}();
}

// What a slider's user may do at random, from a seed: pointer rows anywhere in the int range,
// heights from none to the largest, clock steps across the counter's wrap, any button and
// any modifiers.
class RandomUse {
  public:
    explicit RandomUse(std::uint32_t Seed) : FRandom(Seed) {}

    int AnyY(int Height) {
        switch (Pick(4)) {
            case 0:
                return std::numeric_limits<int>::min();
            case 1:
                return std::numeric_limits<int>::max();
            case 2:
                return static_cast<int>(FRandom());
            default:
                return static_cast<int>(Between(-20, std::int64_t{Height} + 20));
        }
    }
    int AnyHeight() {
        const int Notable[] = {0, 1, 14, 15, 16, 249, 1000, std::numeric_limits<int>::max()};
        return Pick(3) == 0 ? Notable[Pick(8)] : Pick(600);
    }
    std::uint32_t AnyClockStep() {
        switch (Pick(20)) {
            case 0:
                return static_cast<std::uint32_t>(FRandom());  // anything, across the wrap too
            case 1:
                return static_cast<std::uint32_t>(Pick(1500));
            case 2:
                return 0;
            default:
                return static_cast<std::uint32_t>(Pick(31));
        }
    }
    TMouseButton AnyButton() { return static_cast<TMouseButton>(Pick(3)); }
    TShiftState AnyShift() {
        TShiftState Shift;
        for (TShiftStateElement Element : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle})
            if (Pick(2)) Shift.Include(Element);
        return Shift;
    }
    int Pick(int Count) { return static_cast<int>(Between(0, Count - 1)); }
    std::int64_t Between(std::int64_t Low, std::int64_t High) {
        return std::uniform_int_distribution<std::int64_t>(Low, High)(FRandom);
    }

  private:
    std::mt19937 FRandom;
};

// Plays Events random events through the referee; returns the first that broke a rule, with
// what it broke, or the count played and nothing.
template <class TReferee>
std::pair<int, TVerdict> PlayRandomUse(TReferee& Referee, RandomUse& Random, int Events) {
    for (int Event = 0; Event < Events; ++Event) {
        const int Y = Random.AnyY(Referee.Subject().Height());
        TVerdict Broken;
        switch (Random.Pick(6)) {
            case 0:
                Broken = Referee.Press(Random.AnyButton(), Random.AnyShift(), Y);
                break;
            case 1:
                Broken = Referee.Move(Random.AnyShift(), Y);
                break;
            case 2:
                Broken = Referee.Release(Random.AnyButton(), Random.AnyShift(), Y);
                break;
            case 3:
                Broken = Referee.Resize(Random.AnyHeight());
                break;
            default:
                Broken = Referee.Tick(Random.AnyClockStep());
                break;
        }
        if (Broken) return {Event, Broken};
    }
    return {Events, std::nullopt};
}
