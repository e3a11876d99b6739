#pragma once

#include <chrono>
#include <cmath>

namespace mixer {

// What a peak meter shows of the peaks it is told, in dBFS: a peak programme meter's ballistics,
// free of any window and clock. A peak shows at once, stands until the next is due at the pace
// the peaks have come at, and falls back at 20 dB a second; the
// highest peak is held for 1.5 s, then follows the meter down; a peak at 0 dBFS or above marks
// the meter clipped until the mark is cleared. A device that tells its meter only when it
// changes tells a level instead, which the meter falls back to and rests on until the next.
class PeakMeter {
  public:
    using Clock = std::chrono::steady_clock;

    // Below this the meter shows nothing, and stops falling.
    static constexpr double Floor = -90;

    void peak(double dbfs, Clock::time_point now);
    void level(double dbfs, Clock::time_point now);
    // The level shown and the peak held, at Now.
    double shown(Clock::time_point now) const;
    double held(Clock::time_point now) const;
    // When, from Now on, it moves with no new peak, so that a window must look again: Now while
    // it falls, the end of its stand or hold before, and the time point's max at rest.
    Clock::time_point movesAt(Clock::time_point now) const;
    // What a window shows at Now: the level and the held peak to 0.1 dB, and the clip mark.
    struct Reading {
        double shown = Floor, held = Floor;
        bool clipped = false;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    Reading reading(Clock::time_point now) const;
    bool isClipped() const { return m_clipped; }
    void clearClip() { m_clipped = false; }
    // Back to nothing, clip mark and all, as when its device goes.
    void reset();

  private:
    double m_level = Floor;  // the shown level until m_fallsAt, when it starts falling
    double m_rest = Floor;   // the newest level told, where the meter rests
    Clock::time_point m_fallsAt{};
    Clock::duration m_stand = std::chrono::milliseconds(60);  // how long a peak stands
    Clock::time_point m_toldAt{};                             // when the last peak was told
    Clock::time_point m_gapsFrom{};                           // the start of this span of gaps
    Clock::duration m_longestGap{}, m_longestGapBefore{};     // of this span, of the one before
    double m_held = Floor;
    Clock::time_point m_heldAt{};
    bool m_clipped = false;
};

}  // namespace mixer
