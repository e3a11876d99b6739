#pragma once

#include <cstdint>

#include "fader/Phase.h"

namespace fader {

// The numbers of the demonstration's motion: how long a press holds the handle back, how long
// upward travel stays slow, and how far the handle may go in one event of its 15 ms timer each
// way.
struct TickProfile {
    std::uint32_t holdOffMs = 120;    // nothing moves until this long after the press
    std::uint32_t slowPhaseMs = 700;  // upward travel is slow until this long after the press
    int slowUpStep = 1, fastUpStep = 2, downStep = 15;  // pixels per tick
};

// The demonstration's motion of a slider's handle in pixels per timer event, free of any window
// system. (The reusable controls move in time instead: fader::Motion.) A press anywhere
// sets a target for the handle, which is the pressed point's row as the handle's middle row,
// and takes the handle one pixel toward it at once; each tick of the motion timer then moves
// it toward the target, by nothing during the hold-off, then by up to slowUpStep pixels upward
// (louder) until the slow phase ends and fastUpStep after it, and by up to downStep pixels
// downward (quieter). A drag with the press held moves the target, timed from the press; a
// release stops the handle where it is. Times are a millisecond counter that wraps modulo
// 2^32; every int y is taken.
class TickMotion {
  public:
    static constexpr int handleHeight = 15;

    // Throws std::invalid_argument for a step below 1 pixel.
    explicit TickMotion(TickProfile profile = {});

    const TickProfile& profile() const { return m_profile; }
    // New numbers for the motion from now on, the handle and the target staying where they
    // are. Throws std::invalid_argument for a step below 1 pixel.
    void setProfile(TickProfile profile);

    void setHeight(int height);              // the control's height in pixels; below 0 is 0
    void press(int y, std::uint32_t nowMs);  // a press at y
    void drag(int y);                        // the press held, now at y
    void release();
    bool tick(std::uint32_t nowMs);  // one step of the motion timer; true if the handle moved

    int handleTop() const { return m_handleTop; }
    int targetTop() const { return m_targetTop; }
    // The lowest the handle's top can go: the height less the handle's.
    int lowestTop() const;
    Phase phase(std::uint32_t nowMs) const;

  private:
    void trackTo(int y);
    void stepTowardTarget();

    TickProfile m_profile;
    int m_height = 0;
    int m_handleTop = 0;
    int m_targetTop = 0;
    std::uint32_t m_pressTick = 0;
};

}  // namespace fader
