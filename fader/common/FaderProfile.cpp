/*
 * Holds one Profile as a QObject with a signal for each field. The single-field setters copy the
 * present profile, alter the copy and pass it to setProfile, the one place where a profile is
 * checked, stored and announced.
 */
#include "fader/FaderProfile.h"

#include <QPointer>
#include <QtDebug>

namespace fader {

FaderProfile::FaderProfile(QObject* parent) : QObject(parent) {}

void FaderProfile::setProfile(const Profile& profile) {
    // The profile is judged as a whole before anything is stored, so a refused one leaves the old
    // in force and emits nothing.
    if (const std::string problem = ProblemWith(profile); !problem.empty()) {
        qWarning("Fader: the profile is refused: %s", problem.c_str());
        return;
    }
    // An equal profile emits nothing, which also stops two bindings from setting each other for
    // ever.
    if (profile == m_profile) return;
    const Profile before = m_profile;
    m_profile = profile;
    // A slot may delete the fader, and so this profile, on any of these.
    const QPointer<FaderProfile> alive(this);
    // The pointer is tested anew before each signal, since the slot of the one before may have
    // deleted this object.
    const auto emitIf = [&](bool changedOne, void (FaderProfile::*signal)()) {
        if (changedOne && alive) Q_EMIT(this->*signal)();
    };
    emitIf(before.holdOffMs != profile.holdOffMs, &FaderProfile::holdOffChanged);
    emitIf(before.slowPhaseMs != profile.slowPhaseMs, &FaderProfile::slowPhaseChanged);
    emitIf(before.slowUpRate != profile.slowUpRate, &FaderProfile::slowUpRateChanged);
    emitIf(before.fastUpRate != profile.fastUpRate, &FaderProfile::fastUpRateChanged);
    emitIf(before.downRate != profile.downRate, &FaderProfile::downRateChanged);
    // Sent last and once for each accepted change, however many fields differ; MotionDriver takes
    // the profile up on this signal.
    emitIf(true, &FaderProfile::changed);
}

int FaderProfile::holdOff() const {
    return static_cast<int>(m_profile.holdOffMs);
}

int FaderProfile::slowPhase() const {
    return static_cast<int>(m_profile.slowPhaseMs);
}

// The sign is checked before the cast, as -1 would otherwise turn into 4294967295 ms, a valid
// unsigned number.
void FaderProfile::setMilliseconds(const char* name, int milliseconds,
                                   std::uint32_t Profile::*field) {
    if (milliseconds < 0) {
        qWarning("Fader: profile.%s cannot be %d ms; it stays %d", name, milliseconds,
                 static_cast<int>(m_profile.*field));
        return;
    }
    Profile changed = m_profile;
    changed.*field = static_cast<std::uint32_t>(milliseconds);
    setProfile(changed);
}

void FaderProfile::setHoldOff(int milliseconds) {
    setMilliseconds("holdOff", milliseconds, &Profile::holdOffMs);
}

void FaderProfile::setSlowPhase(int milliseconds) {
    setMilliseconds("slowPhase", milliseconds, &Profile::slowPhaseMs);
}

void FaderProfile::setSlowUpRate(double travelsPerSecond) {
    Profile changed = m_profile;
    changed.slowUpRate = travelsPerSecond;
    setProfile(changed);
}

void FaderProfile::setFastUpRate(double travelsPerSecond) {
    Profile changed = m_profile;
    changed.fastUpRate = travelsPerSecond;
    setProfile(changed);
}

void FaderProfile::setDownRate(double travelsPerSecond) {
    Profile changed = m_profile;
    changed.downRate = travelsPerSecond;
    setProfile(changed);
}

}  // namespace fader
