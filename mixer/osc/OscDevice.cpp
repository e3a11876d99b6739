/*
 * Keeps one device's connection state and its newest channel values; callers pass the time in.
 * ask() sends the question and sets two deadlines, the answer's and the next question's;
 * nextWake() gives the nearer and wake() acts on those that have passed. received() has the scheme
 * read each message and only stores the result, which flush() later hands to the listener. The
 * answering state turns in heard() and offline(), which also tell the listener so.
 */
#include "OscDevice.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace mixer::osc {

namespace {

using namespace std::chrono_literals;

constexpr auto answerWithin = 1s;
// A flood of strangers or of bad packets must not flood the log.
constexpr std::size_t mostStrangersNamed = 32;
constexpr std::uint64_t mostMalformedTold = 20;

// A plain number for the messages: 500 ms gives "0.5", 10000 ms gives "10".
std::string Seconds(std::chrono::milliseconds period) {
    std::ostringstream out;
    out << static_cast<double>(period.count()) / 1000;
    return out.str();
}

}  // namespace

// An IPv6 host stands in the settings without its brackets, so they are put back for the messages:
// host "::1" with port "3819" shows as "[::1]:3819".
OscDevice::OscDevice(const DeviceSettings& device, std::vector<int> strips,
                     BackendListener& listener, Link& link, Log log)
    : m_name(device.name),
      m_address(
          (device.host.find(':') != std::string::npos ? "[" + device.host + "]" : device.host) +
          ":" + device.port),
      m_renew(std::chrono::milliseconds(std::lround(device.renewSeconds * 1000))),
      m_scheme(MakeScheme(device)),
      m_strips(std::move(strips)),
      m_listener(listener),
      m_link(link),
      m_log(std::move(log)) {
    // Several channels may name the same strip, and received() needs the list sorted for its
    // binary search.
    std::sort(m_strips.begin(), m_strips.end());
    m_strips.erase(std::unique(m_strips.begin(), m_strips.end()), m_strips.end());
    for (const int strip : m_strips) m_keys.emplace(KeyOf(m_name, strip), strip);
}

// The key ties both directions together: flush() puts it in the state it tells, and setLevel() and
// setMuted() find the strip by it.
std::string OscDevice::KeyOf(const std::string& device, int strip) {
    return "osc:" + device + "/" + std::to_string(strip);
}

std::string OscDevice::where() const {
    return m_name + " (" + m_address + ")";
}

void OscDevice::start(Clock::time_point now) {
    m_words = "Asking " + where() + " for its levels…";
    m_listener.connectionChanged(false, m_words);
    ask(now);
}

void OscDevice::ask(Clock::time_point now) {
    // Set before the address is sought, so that a question that could not be sent is also tried
    // again one period later.
    m_nextAsk = now + m_renew;
    std::string why;
    m_device = m_link.device(why);
    if (!m_device) {
        m_awaiting = false;
        offline(where() + ": " + why + "; trying again every " + Seconds(m_renew) + " s.");
        return;
    }
    sendAll(m_answering ? m_scheme->renew(m_strips) : m_scheme->ask(m_strips));
    m_awaiting = true;
    m_askedAt = now;
}

void OscDevice::sendAll(const std::vector<Message>& messages) {
    for (const Message& message : messages) m_link.send(Encode(message));
}

void OscDevice::received(const Peer& sender, const std::uint8_t* data, std::size_t size) {
    // Until ask() has got an address there is no device to compare with, and every sender counts
    // as a stranger.
    if (!m_device || sender != *m_device) {
        ++m_strangers;
        if (m_strangersNamed.size() < mostStrangersNamed &&
            m_strangersNamed.insert(sender.text()).second)
            m_log(m_name + ": dropped a packet from " + sender.text() +
                  ", which is not the device; any more from there are dropped unsaid");
        return;
    }
    const auto decoded = Decode(data, size);
    if (const auto* why = std::get_if<std::string>(&decoded)) {
        malformed("a packet of " + std::to_string(size) + " bytes: " + *why);
        return;
    }
    for (const Message& message : std::get<std::vector<Message>>(decoded)) {
        // A malformed reading that names no strip keeps the default 0 and is still logged; one of
        // a strip that is not shown passes in silence.
        const Reading reading = m_scheme->read(message);
        const bool shown = std::binary_search(m_strips.begin(), m_strips.end(), reading.strip);
        if (reading.kind == Reading::Kind::Level && shown) {
            Known& known = m_known[reading.strip];
            known.levelDb = reading.levelDb;
            known.told = false;
        } else if (reading.kind == Reading::Kind::Meter && shown) {
            m_peaks[reading.strip] = reading.levelDb;
        } else if (reading.kind == Reading::Kind::Mute && shown) {
            Known& known = m_known[reading.strip];
            known.muted = reading.muted;
            known.told = false;
        } else if (reading.kind == Reading::Kind::Malformed && (shown || reading.strip == 0))
            malformed(Describe(message) + ": " + reading.why);
    }
    // Any packet from the device that decodes counts as its answer, even if no message in it is
    // about a channel. A malformed packet has returned above and does not.
    heard();
}

void OscDevice::malformed(const std::string& what) {
    // The count goes on past the limit: the 20th bad packet is logged with the closing words, the
    // 21st only counted.
    if (++m_malformed > mostMalformedTold) return;
    m_log(m_name + ": dropped " + what +
          (m_malformed == mostMalformedTold ? "; any more bad packets are dropped unsaid" : ""));
}

void OscDevice::heard() {
    m_awaiting = false;
    if (m_answering) return;
    m_answering = true;
    m_words.clear();
    m_listener.connectionChanged(true, "");
}

void OscDevice::offline(const std::string& words) {
    // Values not yet told are dropped too. With m_answering false the next question is the full
    // ask(), which brings the levels anew.
    m_known.clear();
    m_peaks.clear();
    // Worked out before both members are overwritten. A retry that fails with the same words is no
    // news, so the listener hears of it once.
    const bool news = m_answering || words != m_words;
    m_answering = false;
    m_words = words;
    if (news) m_listener.connectionChanged(false, words);
}

void OscDevice::flush() {
    // The peaks are taken out of the member first, so each is told once and the next readings
    // start from an empty map.
    for (const auto& [strip, peak] : std::exchange(m_peaks, {}))
        m_listener.deviceMeter(KeyOf(m_name, strip), peak);
    for (auto& [strip, known] : m_known) {
        // A mute that arrives before any level stays untold here until the level comes.
        if (known.told || !known.levelDb) continue;
        known.told = true;
        DeviceState state;
        state.key = KeyOf(m_name, strip);
        state.kind = ChannelSettings::Kind::Network;
        state.name = m_name;
        state.strip = strip;
        state.order = static_cast<std::uint64_t>(strip);
        state.description = m_name + " " + std::to_string(strip);
        state.levelDb = *known.levelDb;
        state.muted = known.muted;
        m_listener.devicePresent(state);
    }
}

void OscDevice::wake(Clock::time_point now) {
    // The missed answer comes before the new question: offline() makes that question the full one,
    // and unanswered() lets the link drop a stale address, so an ask() due in the same call
    // already gains from both.
    if (m_awaiting && now >= m_askedAt + answerWithin) {
        m_awaiting = false;
        offline(where() + " does not answer; asking again every " + Seconds(m_renew) + " s.");
        m_link.unanswered();
    }
    if (now >= m_nextAsk) ask(now);
}

void OscDevice::addressLookedUp(Clock::time_point now) {
    if (!m_awaiting) ask(now);
}

OscDevice::Clock::time_point OscDevice::nextWake() const {
    // With a renewal of 10 s, the wake is 1 s after the question while its answer is awaited, and
    // 10 s after it once the answer is in.
    return m_awaiting ? std::min(m_askedAt + answerWithin, m_nextAsk) : m_nextAsk;
}

void OscDevice::setLevel(const std::string& key, double levelDb) {
    const auto strip = m_keys.find(key);
    // While the device does not answer, a level is dropped, not kept to be sent later.
    if (strip == m_keys.end() || !m_answering || std::isnan(levelDb)) return;
    sendAll({m_scheme->set(strip->second, levelDb)});
}

void OscDevice::setMuted(const std::string& key, bool muted) {
    const auto strip = m_keys.find(key);
    if (strip == m_keys.end() || !m_answering) return;
    if (const std::optional<Message> message = m_scheme->mute(strip->second, muted))
        sendAll({*message});
}

}  // namespace mixer::osc
