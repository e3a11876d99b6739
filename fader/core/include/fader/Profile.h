#pragma once

#include <cstdint>
#include <string>

#include "fader/core_export.h"

namespace fader {

// The numbers of a fader's motion, in time: how long a press holds the handle back, how long
// upward travel stays slow, and how fast the handle may travel each way, as fractions of the
// fader's whole travel per second. In travel and not in the range's units, so that one profile
// means the same on any fader law: a law with -inf at the bottom has no finite dB rate there.
// The defaults are the demonstration's slider on its 15 ms timer: 1 pixel, then 2, up and 15
// down per event over its 234 pixels of travel.
struct Profile {
    std::uint32_t holdOffMs = 120;    // nothing moves until this long after the press
    std::uint32_t slowPhaseMs = 700;  // upward travel is slow until this long after the press
    double slowUpRate = 1000.0 / (15 * 234);  // whole travels per second, up, in the slow phase
    double fastUpRate = 2000.0 / (15 * 234);  // up, after it
    double downRate = 15'000.0 / (15 * 234);  // down, at any time after the hold-off

    friend bool operator==(const Profile&, const Profile&) = default;
};

// What is wrong with a profile, in words naming the number, or empty when nothing is: every
// rate must be finite and above 0.
FADER_CORE_EXPORT std::string ProblemWith(const Profile& profile);

}  // namespace fader
