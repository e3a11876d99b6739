#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AddressScheme.h"
#include "Peer.h"
#include "mixer/Backend.h"

namespace mixer::osc {

// Where a device's packets go, and where it is.
class Link {
  public:
    // The device's address; found anew while it cannot be, with why in words.
    virtual std::optional<Peer> device(std::string& why) = 0;
    virtual void send(const std::vector<std::uint8_t>& packet) = 0;
    // The device stopped answering: a name of it may lead elsewhere now.
    virtual void unanswered() = 0;

  protected:
    ~Link() = default;
};

// One network device's channels, as a backend tells them: free of any event loop and socket,
// driven by what arrives, by the clock and by the levels set. The device is asked for its
// levels at the start and while it does not answer, and renewed on a period while it does:
// a renewal not answered within a second makes it offline until it answers again, and its
// address is found anew. Only the
// device's own address and port is heard; anything else is dropped and counted, and each
// stranger named once in the log. A packet that is not OSC, or a level that is not one, is
// dropped with a line in the log. Levels that arrive together are told once, the newest of
// each channel: a burst of feedback never queues. A channel's mute is told with its level,
// once the device has told one; its meter's newest reading.
class OscDevice {
  public:
    using Clock = std::chrono::steady_clock;
    using Log = std::function<void(const std::string&)>;

    OscDevice(const DeviceSettings& device, std::vector<int> strips, BackendListener& listener,
              Link& link, Log log);

    static std::string KeyOf(const std::string& device, int strip);

    void start(Clock::time_point now);
    void received(const Peer& sender, const std::uint8_t* data, std::size_t size);
    // Tells the levels received since the last time.
    void flush();
    void wake(Clock::time_point now);
    // The link has looked for the device's address, which it could not give before: asked at
    // once, or told why not.
    void addressLookedUp(Clock::time_point now);
    Clock::time_point nextWake() const;
    void setLevel(const std::string& key, double levelDb);
    // Where the device has a mute the scheme knows; nothing otherwise.
    void setMuted(const std::string& key, bool muted);

    bool isAnswering() const { return m_answering; }
    std::uint64_t strangersDropped() const { return m_strangers; }
    std::uint64_t malformedDropped() const { return m_malformed; }

  private:
    void ask(Clock::time_point now);
    void sendAll(const std::vector<Message>& messages);
    void heard();
    void offline(const std::string& words);
    void malformed(const std::string& what);
    std::string where() const;

    std::string m_name;
    std::string m_address;  // as the settings give it
    std::chrono::milliseconds m_renew;
    std::unique_ptr<AddressScheme> m_scheme;
    std::vector<int> m_strips;
    BackendListener& m_listener;
    Link& m_link;
    Log m_log;

    std::optional<Peer> m_device;
    bool m_answering = false;
    bool m_awaiting = false;  // an answer to the latest question
    Clock::time_point m_askedAt;
    Clock::time_point m_nextAsk;
    // What each strip is known to be: its newest level and mute, and whether they are told.
    struct Known {
        std::optional<double> levelDb;
        bool muted = false;
        bool told = true;
    };
    std::map<int, Known> m_known;
    std::map<int, double> m_peaks;  // the newest of each strip's meter since the last told
    std::map<std::string, int> m_keys;
    std::uint64_t m_strangers = 0;
    std::set<std::string> m_strangersNamed;
    std::uint64_t m_malformed = 0;
    std::string m_words;  // what was last said of it while it does not answer
};

}  // namespace mixer::osc
