#pragma once

#include <cstddef>

namespace safe {

// What a protected output lets be heard of the level its sink is set to, frame by frame,
// whichever program set it: up toward the newest setting at no more than the rise, in dB a
// second (a rise even in dB sounds even; one even in amplitude sounds like a jump); down at
// once, de-clicked over DeclickMs, since quieter is always allowed; never above the ceiling.
// An un-mute rises from silence, as does the first sound after a second of silence, so that a
// stream that starts into a quiet output fades in. One ramp is one channel's: free of any sound
// server, it works on floats, one of every Stride in the interleaved frames.
class LevelRamp {
  public:
    // Below this the output is silent, and from it a rise from silence starts.
    static constexpr double SilenceDb = -60;
    static constexpr double DeclickMs = 5;
    // Input quieter than this, for a second, is silence (-100 dBFS).
    static constexpr float QuietSample = 1e-5f;

    // StartDb: what is heard at first, -inf for silence. Rates and levels are taken as given:
    // the settings have checked them.
    LevelRamp(double sampleRate, double riseDbPerSecond, double ceilingDb, double startDb);

    // The sink's newest setting; a NaN level keeps the one before.
    void set(double levelDb, bool muted);
    // Where the level goes, in dB: the setting under the ceiling, -inf while muted.
    double target() const { return m_target; }
    // The level the last frame was heard at, in dB, -inf for silence.
    double heard() const { return m_heard; }
    bool isMoving() const { return m_heard != m_target; }

    // Applies the level to Frames samples, Stride apart, in place.
    void apply(float* samples, std::size_t frames, std::size_t stride);

  private:
    void step();
    void startFall();

    double m_rate;
    double m_risePerFrame;
    double m_ceiling;
    double m_target;
    double m_heard;
    double m_fallPerFrame = 0;
    float m_gain = 0;
    std::size_t m_quietFrames = 0;
};

}  // namespace safe
