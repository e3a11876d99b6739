#pragma once

#include <cstdint>

#include "TickCount.h"

// A tick counter that moves only when the test says so, installed for the clock's lifetime.
// There is one tick counter, so only one ManualClock may live at a time.
class ManualClock final {
  public:
    explicit ManualClock(std::uint32_t Start = 0) : FNow(Start) {
        SetTickCountSource([this] { return FNow; });
    }
    ~ManualClock() { SetTickCountSource({}); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::uint32_t Now() const { return FNow; }
    void Set(std::uint32_t Value) { FNow = Value; }
    // Wraps modulo 2^32, as the system counter does.
    void Advance(std::uint32_t Milliseconds) { FNow += Milliseconds; }

  private:
    std::uint32_t FNow;
};
