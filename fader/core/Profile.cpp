/*
 * Checks a profile's rates in order and returns the first fault as text, or an empty string when
 * there is none.
 */
#include "fader/Profile.h"

#include <cmath>

namespace fader {

std::string ProblemWith(const Profile& profile) {
    const struct {
        const char* name;
        double rate;
    } rates[] = {{"slowUpRate", profile.slowUpRate},
                 {"fastUpRate", profile.fastUpRate},
                 {"downRate", profile.downRate}};
    // isfinite catches NaN, which rate <= 0 would let through.
    for (const auto& [name, rate] : rates)
        if (!std::isfinite(rate) || rate <= 0)
            return std::string(name) + " must be a finite number of travels per second above 0";
    return {};
}

}  // namespace fader
