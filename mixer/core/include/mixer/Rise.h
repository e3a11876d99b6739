#pragma once

#include <fader/Law.h>
#include <fader/Motion.h>
#include <fader/Profile.h>

#include <cstdint>

namespace mixer {

// A level brought up from silence to where it was, as a press held there would take it but
// with no hold-off: an un-mute from the panel, pressed on purpose, rises under the profile's
// rates and never jumps. It travels on the mixing-desk law the window's faders are drawn by,
// so that the fader shows the rise as a press would move it.
class Rise {
  public:
    Rise(const fader::Profile& profile, double toLevelDb, std::uint32_t nowMs);

    // The level at NowMs, a millisecond counter as the fader's motion takes it.
    double levelAt(std::uint32_t nowMs);
    bool isRising() const { return m_motion.isTravelling(); }

  private:
    fader::Law m_law;
    fader::Motion m_motion;
};

}  // namespace mixer
