#include "fader/Motion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace fader {

namespace {

double Clamped(double position) {
    return std::clamp(position, 0.0, 1.0);
}

}  // namespace

struct Motion::State {
    Profile profile;
    std::uint32_t tickIntervalMs = 15;
    double position = 0;
    double target = 0;
    double ceiling = 1;
    bool held = false;
    bool seeking = false;
    std::optional<double> pending;
    std::uint32_t lastMs = 0;
    std::uint64_t travelMs = 0;   // time counted since the press
    std::uint64_t movedToMs = 0;  // on the same count: how far the position has been taken
};

Motion::Motion(Profile profile) : d(std::make_unique<State>()) {
    setProfile(profile);
}

Motion::~Motion() = default;
Motion::Motion(const Motion& other) : d(std::make_unique<State>(*other.d)) {}
Motion& Motion::operator=(const Motion& other) {
    *d = *other.d;
    return *this;
}
// A moved-from motion is given a state of its own again, so that it stays usable.
Motion::Motion(Motion&& other) : d(std::exchange(other.d, std::make_unique<State>())) {}
Motion& Motion::operator=(Motion&& other) noexcept {
    std::swap(d, other.d);
    return *this;
}

const Profile& Motion::profile() const {
    return d->profile;
}
std::uint32_t Motion::tickInterval() const {
    return d->tickIntervalMs;
}
double Motion::position() const {
    return d->position;
}
double Motion::target() const {
    return d->target;
}
bool Motion::isHeld() const {
    return d->held;
}
bool Motion::isInUsersHands() const {
    return d->held || d->seeking;
}
bool Motion::isTravelling() const {
    return d->position != d->target;
}
double Motion::ceiling() const {
    return d->ceiling;
}
std::optional<double> Motion::pendingPosition() const {
    return d->pending;
}
void Motion::dropPendingPosition() {
    d->pending.reset();
}

void Motion::setProfile(const Profile& profile) {
    if (const std::string problem = ProblemWith(profile); !problem.empty())
        throw std::invalid_argument("fader::Profile: " + problem);
    d->profile = profile;
}

void Motion::setTickInterval(std::uint32_t milliseconds) {
    d->tickIntervalMs = std::max<std::uint32_t>(milliseconds, 1);
}

Phase Motion::phase() const {
    if (!isTravelling()) return Phase::Resting;
    return PhaseOfTravel(d->travelMs, d->target < d->position, d->profile.holdOffMs,
                         d->profile.slowPhaseMs);
}

void Motion::setCeiling(double ceiling) {
    if (std::isnan(ceiling)) throw std::invalid_argument("fader::Motion: the ceiling is NaN");
    d->ceiling = Clamped(ceiling);
    d->target = std::min(d->target, touchTarget(d->target));
}

double Motion::touchTarget(double wanted) const {
    // Above the ceiling only where code put the fader: from there a touch can only lower it.
    const double highest = std::max(d->ceiling, d->position);
    return std::clamp(std::isnan(wanted) ? d->position : wanted, 0.0, highest);
}

void Motion::setPosition(double position) {
    if (std::isnan(position)) throw std::invalid_argument("fader::Motion: the position is NaN");
    if (isInUsersHands()) {
        d->pending = Clamped(position);
        return;
    }
    d->position = d->target = Clamped(position);
}

void Motion::startTravel(double target, std::uint32_t nowMs) {
    d->target = touchTarget(target);
    d->lastMs = nowMs;
    d->travelMs = 0;
    d->movedToMs = d->profile.holdOffMs;
}

void Motion::press(double target, std::uint32_t nowMs) {
    d->held = true;
    d->seeking = false;
    startTravel(target, nowMs);
}

void Motion::drag(double target) {
    if (d->held) d->target = touchTarget(target);
}

void Motion::seek(double target, std::uint32_t nowMs) {
    if (d->held) return;
    d->seeking = true;
    startTravel(target, nowMs);
    arrive();
}

void Motion::release() {
    d->held = false;
    d->seeking = false;
    d->target = d->position;
    if (d->pending) {
        d->position = d->target = *d->pending;
        d->pending.reset();
    }
}

void Motion::arrive() {
    if (d->seeking && !isTravelling()) release();
}

std::uint32_t Motion::holdOffLeft(std::uint32_t nowMs) const {
    if (!isTravelling()) return 0;
    const auto delta = std::max<std::int32_t>(static_cast<std::int32_t>(nowMs - d->lastMs), 0);
    const std::uint64_t counted = d->travelMs + static_cast<std::uint64_t>(delta);
    const std::uint64_t holdOff = d->profile.holdOffMs;
    return static_cast<std::uint32_t>(counted < holdOff ? holdOff - counted : 0);
}

bool Motion::advance(std::uint32_t nowMs) {
    // In wrapping arithmetic, read as signed: a counter that went back passes no time.
    const auto delta = static_cast<std::int32_t>(nowMs - d->lastMs);
    d->lastMs = nowMs;
    if (!isTravelling() || delta <= 0) return false;
    d->travelMs += static_cast<std::uint64_t>(delta);
    const std::uint64_t now = d->travelMs;
    if (now < d->profile.holdOffMs) return false;
    // Each step is the travel of the tick that starts now, so the first, at the hold-off's end,
    // is a whole tick's worth. What a late tick missed is made up, as far as two ticks' worth;
    // beyond that the stall is lost rather than made up with a jump.
    const std::uint64_t interval = d->tickIntervalMs;
    const std::uint64_t end = now + interval;
    const std::uint64_t start = std::max(d->movedToMs, now - std::min(now, interval));
    d->movedToMs = end;
    if (end <= start) return false;
    if (d->target < d->position) {
        const double seconds = static_cast<double>(end - start) / 1000;
        d->position = std::max(d->target, d->position - d->profile.downRate * seconds);
    } else {
        const std::uint64_t slowEnd = std::clamp<std::uint64_t>(d->profile.slowPhaseMs, start, end);
        const double travel = d->profile.slowUpRate * static_cast<double>(slowEnd - start) / 1000 +
                              d->profile.fastUpRate * static_cast<double>(end - slowEnd) / 1000;
        d->position = std::min(d->target, d->position + travel);
    }
    arrive();
    return true;
}

}  // namespace fader
