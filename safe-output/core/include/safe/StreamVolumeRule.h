#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace safe {

// What a stream playing into a protected output may keep of its own volume, which the sound
// server applies before the safe sink hears the stream: never above 0 dB, so that the safe
// sink's rule bounds what is heard, and rising toward what any program set no faster than the
// rise, in dB a second; falling at once. A stream's volume is its loudest channel's. What it
// returns is the level to set the stream to. The server tells each set back, late and now and
// then twice: a level told that the rule set lately is its echo, not a program's setting, even
// after later steps, so that an echo come late is not taken for a fall. Times are milliseconds
// of a steady clock.
class StreamVolumeRule {
  public:
    static constexpr double HighestDb = 0;
    // From silence a rise starts here, as the safe sink's does.
    static constexpr double SilenceDb = -60;
    // A set whose echo has not come in this long is taken as lost.
    static constexpr std::uint64_t EchoWaitMs = 500;

    explicit StreamVolumeRule(double riseDbPerSecond);

    // The stream's volume as the server tells it. The first is the stream's own start, taken as
    // it is up to 0 dB; after it, a rise is set back to where the stream stood, to climb from.
    std::optional<double> told(double levelDb, std::uint64_t nowMs);
    // The next step of a rise at NowMs, if one is due.
    std::optional<double> advance(std::uint64_t nowMs);

    bool isRising() const { return m_known && m_allowed < m_wanted; }
    double allowed() const { return m_allowed; }
    double wanted() const { return m_wanted; }

  private:
    struct Sent {
        double levelDb;
        std::uint64_t atMs;
    };
    std::optional<double> send(double levelDb, std::uint64_t nowMs);
    bool isEcho(double levelDb);

    double m_risePerMs;
    bool m_known = false;
    double m_wanted = 0;
    double m_allowed = 0;
    std::uint64_t m_steppedAt = 0;
    std::deque<Sent> m_sent;  // oldest first, not yet told back
};

}  // namespace safe
