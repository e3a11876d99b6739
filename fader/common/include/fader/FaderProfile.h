#pragma once

#include <fader/Profile.h>

#include <QObject>

#include "fader/common_export.h"

namespace fader {

// A fader's profile as a Qt object, the grouped property `profile` of both controls:
// `profile.downRate: 8` in QML, `fader->profile()->setDownRate(8)` in C++. Times in
// milliseconds, rates in whole travels of the fader per second (see fader::Profile). A value
// the motion cannot take (a negative time, a rate that is not a finite number above 0) is
// refused with a warning and the profile stays as it was.
class FADER_COMMON_EXPORT FaderProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(int holdOff READ holdOff WRITE setHoldOff NOTIFY holdOffChanged FINAL)
    Q_PROPERTY(int slowPhase READ slowPhase WRITE setSlowPhase NOTIFY slowPhaseChanged FINAL)
    Q_PROPERTY(double slowUpRate READ slowUpRate WRITE setSlowUpRate NOTIFY slowUpRateChanged FINAL)
    Q_PROPERTY(double fastUpRate READ fastUpRate WRITE setFastUpRate NOTIFY fastUpRateChanged FINAL)
    Q_PROPERTY(double downRate READ downRate WRITE setDownRate NOTIFY downRateChanged FINAL)

  public:
    explicit FaderProfile(QObject* parent = nullptr);

    Profile profile() const { return m_profile; }
    // Every number at once; refused whole, with a warning, when ProblemWith() finds a fault.
    void setProfile(const Profile& profile);

    int holdOff() const;
    void setHoldOff(int milliseconds);
    int slowPhase() const;
    void setSlowPhase(int milliseconds);
    double slowUpRate() const { return m_profile.slowUpRate; }
    void setSlowUpRate(double travelsPerSecond);
    double fastUpRate() const { return m_profile.fastUpRate; }
    void setFastUpRate(double travelsPerSecond);
    double downRate() const { return m_profile.downRate; }
    void setDownRate(double travelsPerSecond);

  Q_SIGNALS:
    void holdOffChanged();
    void slowPhaseChanged();
    void slowUpRateChanged();
    void fastUpRateChanged();
    void downRateChanged();
    // After any of the above, once per change: what the motion listens to.
    void changed();

  private:
    void setMilliseconds(const char* name, int milliseconds, std::uint32_t Profile::*field);

    Profile m_profile;
};

}  // namespace fader
