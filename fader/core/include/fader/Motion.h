#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "fader/Phase.h"
#include "fader/Profile.h"
#include "fader/core_export.h"

namespace fader {

// The motion of a rate-limited volume fader, free of any window system and of pixels: a
// position on the fader's travel, from 0 at the bottom (quietest) to 1 at the top (loudest).
//
// A press sets a target; while it is held, the position travels toward the target, by nothing
// during the hold-off, then upward (louder) at the slow rate until the slow phase ends and the
// fast rate after it, and downward (quieter) at the down rate; a drag moves the target, timed
// from the press; the release stops the position where it is. Travel is measured in time, so
// neither the fader's size nor how often advance() is called changes how fast the level may
// rise. Each advance() makes the travel of the tick interval that starts then: the caller's
// tick at the hold-off's end (holdOffLeft() says when) moves a whole tick's worth at once, and
// the position stays one interval ahead of the profile's ideal rise from there. A late call
// counts the time that really passed, up to two intervals' worth, so a timer that runs a
// little late never slows the rise, and a stall never makes up for lost time with a jump. No
// touch takes the position above the ceiling, unless code put it there, from where a touch can
// only lower it.
//
// Code sets the position at once (a saved level, a device's real level): that is not a touch.
// While a press is held, or a seek travels, the newest such position waits until the user's
// travel ends, so nothing pulls the handle from under the finger.
//
// Times are a millisecond counter that wraps modulo 2^32. A counter that steps backward
// passes no time, so it never shortens the hold-off.
class FADER_CORE_EXPORT Motion {
  public:
    // Throws std::invalid_argument for a profile that ProblemWith() finds fault with.
    explicit Motion(Profile profile = {});
    ~Motion();
    Motion(const Motion& other);
    Motion& operator=(const Motion& other);
    Motion(Motion&&);
    Motion& operator=(Motion&&) noexcept;

    const Profile& profile() const;
    // New numbers from now on; the position and the target stay. Throws as the constructor.
    void setProfile(const Profile& profile);
    // The period of the caller's timer, at least 1 ms: what one advance() moves ahead, and
    // half the most time it counts.
    std::uint32_t tickInterval() const;
    void setTickInterval(std::uint32_t milliseconds);

    double position() const;
    double target() const;
    bool isHeld() const;
    // Held, or travelling to a target that assistive technology asked for.
    bool isInUsersHands() const;
    bool isTravelling() const;
    Phase phase() const;

    // The highest a touch may take the position, 0 ... 1; 1 unless set.
    double ceiling() const;
    void setCeiling(double ceiling);

    // A position from code, taken into 0 ... 1; NaN is refused with std::invalid_argument.
    // While in the user's hands it waits for the release or the seek's arrival.
    void setPosition(double position);
    std::optional<double> pendingPosition() const;
    // Forgets a position that waits, as when code agrees with where the user has taken it.
    void dropPendingPosition();

    void press(double target, std::uint32_t nowMs);
    void drag(double target);  // only while held
    void release();
    // A target reached under the same rules with no hand on the fader, as assistive technology
    // asks for a level: timed from now, and at rest once there, where a position that code set
    // meanwhile takes effect. Ignored while a press is held.
    void seek(double target, std::uint32_t nowMs);
    // The travel given up, as when the control loses its input: the position stays, nothing
    // is held, and a position that code set meanwhile takes effect.
    void stop() { release(); }

    // How long from nowMs until the hold-off ends and the travel starts: 0 once it has, or
    // with nothing to travel.
    std::uint32_t holdOffLeft(std::uint32_t nowMs) const;
    // One step of the caller's timer; true if the position moved.
    bool advance(std::uint32_t nowMs);

  private:
    double touchTarget(double wanted) const;
    void startTravel(double target, std::uint32_t nowMs);
    // A seek that has got there ends as a release does.
    void arrive();

    // The state behind a pointer, so that what it holds can change and the library's users
    // need not be built again.
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace fader
