#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace mixer {

// One channel's rules, whatever the device behind it: a level in dB on a sink or stream of the
// sound server, or on a strip of a network mixer. Free of any window system and any device; a
// backend only reports what the device says and sends what takeOutgoing() gives.
//
// - Opening reads the device's level and sends nothing: nothing is sent but for a touch, or
//   for the guard.
// - A level from the device shows at once while nobody touches the fader.
// - While a finger holds the fader nothing from the device moves it; when it lifts, the newest
//   level from the device shows. The echoes of our own sets never move it backward: a level
//   that answers an older set than the newest one sent is not shown.
// - A touch never takes the level above the ceiling. With the guard on, a level raised above
//   the ceiling elsewhere is brought back down to it at once.
// - A device that goes away leaves the channel unavailable; when it comes back, its level
//   shows and nothing has been sent meanwhile.
// - Mute follows the same rules: the device's shows at once, and a mute of ours is shown as
//   sent until the device answers it, so that no report older than it flips it back.
class Channel {
  public:
    Channel(double ceilingDb, bool guard);

    double ceiling() const { return m_ceiling; }
    bool guard() const { return m_guard; }
    bool isAvailable() const { return m_level.has_value(); }
    bool isTouched() const { return m_touched; }
    // The level the fader shows while untouched: the device's, as far as it is known.
    std::optional<double> shownLevel() const { return m_shown; }

    // What the device says.
    void devicePresent(double levelDb);
    void deviceLevel(double levelDb);
    void deviceGone();

    // What the fader does: a finger down and up, and each step of its motion by the user.
    void touchBegan();
    void touchEnded();
    void faderMoved(double levelDb);

    // Whether the device is muted, as far as it is known, or as the newest mute of ours sent.
    bool isMuted() const { return m_muteSent.value_or(m_muted); }
    void deviceMuted(bool muted);
    // A mute or un-mute of ours, to be sent; false if there is no device to take it.
    bool setMuted(bool muted);

    // The level to send to the device now, if any; taken once.
    bool hasOutgoing() const { return m_outgoing.has_value(); }
    std::optional<double> takeOutgoing();

  private:
    void show(double levelDb);
    void send(double levelDb);
    // Whether a level answers a set of ours; the newest one's answer is shown.
    bool isEcho(double levelDb);

    double m_ceiling;
    bool m_guard;
    bool m_touched = false;
    std::optional<double> m_level;  // the device's newest
    std::optional<double> m_shown;
    std::optional<double> m_outgoing;
    std::deque<double> m_sent;  // sets not yet answered, oldest first
    bool m_muted = false;       // the device's
    std::optional<bool> m_muteSent;
};

// Whether two levels in dB are the same level as a device keeps it: devices round what they
// are sent to their own steps.
bool SameLevel(double a, double b);

}  // namespace mixer
