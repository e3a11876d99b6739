/*
 * Builds a scripted gesture by chained calls and plays it against a slider rig. Each builder call
 * appends an event, or attaches expected values to the event added last; Play then sets the clock,
 * delivers the events in order and checks each expectation right after its event. The builder
 * calls return a reference to the same object, so a chain begun on a temporary must be used or
 * copied within the same statement.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MotionRig.h"

// A gesture as a list of pointer and timer events at times relative to the clock's start, with
// the handle and target expected after some of them.
class Gesture {
  public:
    enum class Action { Press, Move, Release, Tick };
    struct Event {
        Action What;
        std::uint32_t At;
        int Y = 0;
        TMouseButton Button = mbLeft;
        TShiftState Shift{};
    };
    struct Expectation {
        // Index into the event list, not a time. The optional fields left empty are not checked.
        std::size_t AfterEvent;
        std::optional<int> HandleTop;
        std::optional<int> TargetTop;
        std::optional<int> Repaints;
    };

    static constexpr std::uint32_t TimerPeriod = 15;

    Gesture& Press(std::uint32_t At, int Y, TMouseButton Button = mbLeft) {
        // On a press the shift state already includes the button going down; on a release it holds
        // just the buttons still down.
        return Add({Action::Press, At, Y, Button, ButtonState(Button)});
    }
    // The second press of a double click.
    Gesture& DoublePress(std::uint32_t At, int Y) {
        return Add({Action::Press, At, Y, mbLeft, {ssLeft, ssDouble}});
    }
    Gesture& Drag(std::uint32_t At, int Y) { return Add({Action::Move, At, Y, mbLeft, {ssLeft}}); }
    // A move without the left button, perhaps with others held.
    Gesture& Hover(std::uint32_t At, int Y, TShiftState Held = {}) {
        return Add({Action::Move, At, Y, mbLeft, Held});
    }
    Gesture& Release(std::uint32_t At, TMouseButton Button = mbLeft, TShiftState StillHeld = {}) {
        return Add({Action::Release, At, 0, Button, StillHeld});
    }
    Gesture& Tick(std::uint32_t At) { return Add({Action::Tick, At}); }
    // Timer events every period after the last event, up to and including Last.
    Gesture& TicksTo(std::uint32_t Last) {
        const std::uint32_t From = FEvents.empty() ? 0 : FEvents.back().At;
        // Ticks are spaced from the last event, whatever it was: after a press at 1000,
        // TicksTo(1050) adds 1015, 1030 and 1045, and nothing at 1050.
        for (std::uint32_t At = From + TimerPeriod; At <= Last; At += TimerPeriod) Tick(At);
        return *this;
    }
    // Needs at least one event before it, because the index is the event count less one.
    Gesture& Expect(int HandleTop, int TargetTop) {
        FExpectations.push_back({FEvents.size() - 1, HandleTop, TargetTop, std::nullopt});
        return *this;
    }
    // Count is the total since the rig was made, not since the last expectation.
    Gesture& ExpectRepaints(int Count) {
        // Joins the expectation already attached to the same event, if there is one, so Expect
        // followed by ExpectRepaints makes a single entry.
        if (FExpectations.empty() || FExpectations.back().AfterEvent != FEvents.size() - 1)
            FExpectations.push_back({FEvents.size() - 1, std::nullopt, std::nullopt, Count});
        else
            FExpectations.back().Repaints = Count;
        return *this;
    }

    const std::vector<Event>& Events() const { return FEvents; }
    const std::vector<Expectation>& Expectations() const { return FExpectations; }

  private:
    static TShiftState ButtonState(TMouseButton Button) {
        switch (Button) {
            case mbRight:
                return {ssRight};
            case mbMiddle:
                return {ssMiddle};
            default:
                return {ssLeft};
        }
    }
    Gesture& Add(Event E) {
        FEvents.push_back(E);
        return *this;
    }

    std::vector<Event> FEvents;
    std::vector<Expectation> FExpectations;
};

// Delivers one event at its time, as the slider's parent and the motion timer would.
inline void Deliver(MotionRig& Rig, std::uint32_t ClockStart, const Gesture::Event& E) {
    // The sum is unsigned 32-bit and may wrap past zero, which lets a gesture run across the
    // clock's wrap.
    Rig.Clock.Set(ClockStart + E.At);
    switch (E.What) {
        case Gesture::Action::Press:
            Rig.Slider->MouseDown(E.Button, E.Shift, 10, E.Y);
            break;
        case Gesture::Action::Move:
            Rig.Slider->MouseMove(E.Shift, 10, E.Y);
            break;
        case Gesture::Action::Release:
            Rig.Slider->MouseUp(E.Button, E.Shift, 10, 0);
            break;
        case Gesture::Action::Tick:
            Rig.Slider->TimerTick();
            break;
    }
}

// Plays the gesture and returns the handle top after every event.
inline std::vector<int> Play(MotionRig& Rig, std::uint32_t ClockStart, const Gesture& G) {
    std::vector<int> Trace;
    // One forward pass is enough, since expectations are appended in event order. The inner loop
    // takes several for the same event.
    auto Expectation = G.Expectations().begin();
    for (std::size_t Index = 0; Index < G.Events().size(); ++Index) {
        Deliver(Rig, ClockStart, G.Events()[Index]);
        Trace.push_back(Rig.Slider->HandleTop());
        for (; Expectation != G.Expectations().end() && Expectation->AfterEvent == Index;
             ++Expectation) {
            // Names the event in any failure message, as the checks are shared by every gesture.
            SCOPED_TRACE("after event " + std::to_string(Index) + " at " +
                         std::to_string(G.Events()[Index].At) + " ms");
            if (Expectation->HandleTop) {
                EXPECT_EQ(Rig.Slider->HandleTop(), *Expectation->HandleTop);
            }
            if (Expectation->TargetTop) {
                EXPECT_EQ(Rig.Slider->TargetTop(), *Expectation->TargetTop);
            }
            if (Expectation->Repaints) {
                EXPECT_EQ(Rig.Repaints(), *Expectation->Repaints);
            }
        }
    }
    return Trace;
}
