#pragma once

#include <QObject>

#include <fader/Profile.h>

namespace mixer {

// A strip's motion profile as the window reads it, in the fader's own units: ms, ms, and
// travels a second.
struct StripProfile {
    Q_GADGET
    Q_PROPERTY(int holdOff MEMBER holdOff FINAL)
    Q_PROPERTY(int slowPhase MEMBER slowPhase FINAL)
    Q_PROPERTY(double slowUpRate MEMBER slowUpRate FINAL)
    Q_PROPERTY(double fastUpRate MEMBER fastUpRate FINAL)
    Q_PROPERTY(double downRate MEMBER downRate FINAL)

  public:
    static StripProfile Of(const fader::Profile& profile) {
        return {static_cast<int>(profile.holdOffMs), static_cast<int>(profile.slowPhaseMs),
                profile.slowUpRate, profile.fastUpRate, profile.downRate};
    }
    friend bool operator==(const StripProfile&, const StripProfile&) = default;

    int holdOff = 0;
    int slowPhase = 0;
    double slowUpRate = 0;
    double fastUpRate = 0;
    double downRate = 0;
};

}  // namespace mixer
