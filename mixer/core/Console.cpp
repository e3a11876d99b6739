/*
 * Shows sound devices as rows of strips and carries level, mute and meter changes between them and
 * the backends. Each backend reports through its own listener, and the device's key leads to the
 * strip; a move or mute from the view goes into the strip's Channel, and whatever level that then
 * has outgoing is sent to the devices the strip holds. m_rows maps device keys to indices in
 * m_strips, so an insertion or removal there must be followed by renumbering. Backends are added
 * first and started together afterwards, and time comes from the clock passed in.
 */
#include "mixer/Console.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace mixer {

namespace {

// Sets of a channel's own, the guard's, at most this often: about a frame.
constexpr std::chrono::milliseconds pacing{16};

// The configured channels section by section, each in the settings' order: outputs,
// applications, then each network device's, in the order the settings first name them.
std::vector<ChannelSettings> BySection(std::vector<ChannelSettings> channels) {
    std::vector<std::string> networks;
    for (const ChannelSettings& channel : channels)
        if (channel.kind == ChannelSettings::Kind::Network &&
            std::find(networks.begin(), networks.end(), channel.target) == networks.end())
            networks.push_back(channel.target);
    // Sinks and streams use their enumerator's value as their place, which keeps them ahead of the
    // networks only while both values are below 2.
    const auto place = [&networks](const ChannelSettings& channel) {
        if (channel.kind != ChannelSettings::Kind::Network)
            return static_cast<std::ptrdiff_t>(channel.kind);
        // With networks "desk" and "stage", in that order, a channel on "stage" gets 2 + 1 = 3.
        return 2 + (std::find(networks.begin(), networks.end(), channel.target) - networks.begin());
    };
    // The sort has to be stable: channels of one section compare equal, and their order in the
    // settings is to survive.
    std::stable_sort(channels.begin(), channels.end(),
                     [&place](const ChannelSettings& a, const ChannelSettings& b) {
                         return place(a) < place(b);
                     });
    return channels;
}

}  // namespace

// One backend's side of the console: what it tells lands on its own strips.
class Console::Source final : public BackendListener {
  public:
    // The number is the source's index in m_sources. Reports of gone devices and of peaks go on
    // without it and find their strip by key alone, so keys must differ between backends too.
    Source(Console& console, std::size_t number, std::string device)
        : network(std::move(device)),
          words(network.empty() ? "Connecting to the sound server…"
                                : "Asking " + network + " for its levels…"),
          m_console(console),
          m_number(number) {}

    void devicePresent(const DeviceState& device) override {
        m_console.devicePresent(m_number, device);
    }
    void deviceGone(const std::string& key) override { m_console.deviceGone(key); }
    void devicesListed() override { m_console.devicesListed(m_number); }
    void connectionChanged(bool nowConnected, const std::string& saying) override {
        m_console.connectionChanged(m_number, nowConnected, saying);
    }
    void devicePeak(const std::string& key, double dbfs) override {
        m_console.devicePeak(key, dbfs, false);
    }
    // A meter reading stays up until the next one, where a peak falls back by itself; the last
    // argument tells the two apart.
    void deviceMeter(const std::string& key, double dbfs) override {
        m_console.devicePeak(key, dbfs, true);
    }

    // Empty for the sound server of this machine; otherwise the name that a network channel's
    // target must equal for sourceFor() to find this source.
    const std::string network;
    std::unique_ptr<Backend> backend;
    bool connected = false;
    // What status() shows while the source is not connected. The constructor's text serves until
    // the first connectionChanged() replaces it.
    std::string words;

  private:
    Console& m_console;
    std::size_t m_number;
};

Console::Console(Settings settings, ConsoleView& view, Log log,
                 std::function<Clock::time_point()> clock)
    : m_settings(std::move(settings)),
      m_view(view),
      m_log(std::move(log)),
      m_clock(std::move(clock)) {
    // Sorted before the strips are made, because configured strips keep this order for good: with
    // channels in the settings, rowFor() inserts none between them.
    m_settings.channels = BySection(std::move(m_settings.channels));
    for (const ChannelSettings& configured : m_settings.channels) {
        Strip strip;
        strip.settings = underSafeOutput(configured, true);
        // Made after underSafeOutput(), so that the Channel works with the lowered ceiling and not
        // the one in the file.
        strip.channel = std::make_unique<Channel>(strip.settings.ceiling, strip.settings.guard);
        // A configured strip stays, disabled, when its device goes; the others are removed and may
        // give their place to a hidden device.
        strip.configured = true;
        m_strips.push_back(std::move(strip));
    }
}

// Defined here because Source is a complete type only in this file, and destroying the pointers to
// it needs that.
Console::~Console() = default;

// A safe output's sink shows the safe output's ceiling where its own is higher: above it, the
// safe output sets any level back. Its real sink is the safe output's to hold at 0 dB, and any
// level set there is moved onto the safe sink: a channel that names it sets the safe sink
// instead, and a strip the defaults make for it never guards it, which would fight the safe
// output round after round.
ChannelSettings Console::underSafeOutput(ChannelSettings channel, bool configured) const {
    // Streams and network devices pass unchanged, since a safe output stands only before a sink.
    if (channel.kind != ChannelSettings::Kind::Sink) return channel;
    for (const SafeOutputSettings& output : m_settings.safeOutputs) {
        if (output.sink == channel.target) {
            if (!configured) {
                channel.guard = false;
            } else {
                if (m_log)
                    m_log(channel.origin + ": " + output.sink +
                          " is protected by a [[safe_output]]: the strip sets its safe sink " +
                          output.name);
                channel.target = output.name;
            }
        }
        // Tested after the target may have been moved, so that a channel that named the real sink
        // gets this ceiling too: with 0 dB of its own and -10 dB on the safe output, it ends at
        // -10 dB.
        if (output.name == channel.target)
            channel.ceiling = std::min(channel.ceiling, output.ceiling);
    }
    return channel;
}

void Console::addBackend(const BackendMaker& make, const std::string& network) {
    // The size before the push is the index the source will have. It is not in m_sources yet while
    // the maker runs, so a backend must not report from there: its number would point past the
    // end.
    auto source = std::make_unique<Source>(*this, m_sources.size(), network);
    source->backend = make(*source);
    m_sources.push_back(std::move(source));
}

void Console::start() {
    for (const auto& source : m_sources) source->backend->start();
}

std::string Console::label(std::size_t row) const {
    const Strip& strip = m_strips[row];
    // The settings' label wins, then the device's own description, then the name it is known by.
    // forget() leaves the device's data in place, so a strip keeps its description while its
    // device is away.
    if (!strip.settings.label.empty()) return strip.settings.label;
    if (!strip.device.description.empty()) return strip.device.description;
    return strip.settings.target;
}

std::size_t Console::deviceCount(std::size_t row) const {
    const Strip& strip = m_strips[row];
    // The key is the first device and the others are further streams of the same application, so a
    // strip with two others counts 3.
    return strip.key ? 1 + strip.others.size() : 0;
}

std::string Console::section(std::size_t row) const {
    const ChannelSettings& settings = m_strips[row].settings;
    switch (settings.kind) {
        case ChannelSettings::Kind::Sink:
            return "Outputs";
        case ChannelSettings::Kind::Stream:
            return "Applications";
        case ChannelSettings::Kind::Network:
            return settings.target;
    }
    return {};
}

const Console::Source* Console::sourceFor(const Strip& strip) const {
    // Strips of sinks and streams look for the source with the empty name, a network strip for the
    // one named like its target. The result is null when no such backend was added.
    const std::string network =
        strip.settings.kind == ChannelSettings::Kind::Network ? strip.settings.target : "";
    for (const auto& source : m_sources)
        if (source->network == network) return source.get();
    return nullptr;
}

Console::Absence Console::absence(std::size_t row) const {
    const Strip& strip = m_strips[row];
    const Source* source = sourceFor(strip);
    const bool network = strip.settings.kind == ChannelSettings::Kind::Network;
    // Asked before the channel itself, so that a network strip reads as offline whenever its
    // connection is down, whatever its Channel says.
    if (network && source && !source->connected) return Absence::Offline;
    if (strip.channel->isAvailable()) return Absence::None;
    // A sink without a device gives NoServer while its source is not connected, and NotFound once
    // it is.
    if (!source || !source->connected) return network ? Absence::Offline : Absence::NoServer;
    return Absence::NotFound;
}

void Console::tellMissing(std::size_t source) const {
    if (!m_log) return;
    for (const Strip& strip : m_strips) {
        // Leaves only configured sinks and streams of this source that still have no device;
        // strips made from the defaults were never asked for by name.
        if (strip.key || !strip.configured || sourceFor(strip) != m_sources[source].get() ||
            strip.settings.kind == ChannelSettings::Kind::Network)
            continue;
        const bool sink = strip.settings.kind == ChannelSettings::Kind::Sink;
        // A set, so that several streams of one application are listed once and the names come out
        // sorted.
        std::set<std::string> names;
        for (const auto& [key, state] : m_present)
            if (state.source == source && state.kind == strip.settings.kind)
                names.insert(state.name);
        std::string has;
        for (const std::string& name : names) has += (has.empty() ? "" : ", ") + name;
        m_log(strip.settings.origin + ": no " + (sink ? "sink" : "stream of an application") +
              " \"" + strip.settings.target + "\"; the server has" +
              (has.empty() ? std::string(" none") : ": " + has));
    }
}

bool Console::isConnected() const {
    // True as well when no backend has been added.
    return std::all_of(m_sources.begin(), m_sources.end(),
                       [](const auto& source) { return source->connected; });
}

std::vector<std::string> Console::status() const {
    std::vector<std::string> lines;
    for (const auto& source : m_sources)
        if (!source->connected) lines.push_back(source->words);
    return lines;
}

void Console::sendFrom(int row, Sending sending) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    const std::optional<double> level = strip.channel->takeOutgoing();
    // A strip without a device has nowhere to send to, and its source must not be looked up.
    if (!level || !strip.key) return;
    Backend& backend = *m_sources[strip.source]->backend;
    backend.setLevel(*strip.key, *level);
    // A fader move sets each further stream to the strip's level, while the guard only brings down
    // those above it. When the guard sends -6, a stream at -3 is set to -6 and one at -20 is left.
    // The levels stored here change only when the backend reports them again.
    for (const auto& [key, otherLevel] : strip.others)
        if (sending == Sending::Fader || (otherLevel > *level && !SameLevel(otherLevel, *level)))
            backend.setLevel(key, *level);
}

// Against a client that keeps raising the level, the guard's newest answer goes once a
// frame, not once for each of its sets; the first goes at once.
void Console::sendPaced(int row) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // m_sendsDue counts the strips whose sendDue is set, so the two change together here, below
    // and in remove(). The mark is cleared first and set again if it is still too early.
    if (std::exchange(strip.sendDue, false)) --m_sendsDue;
    if (!strip.channel->hasOutgoing()) return;
    const Clock::time_point now = m_clock();
    // After a send at 0 ms, answers at 5 and 10 ms both wait, and a frame at 17 ms sends only the
    // newest. A frame at 12 ms would find it too early, mark the strip again and ask for another
    // frame.
    if (now - strip.pacedAt < pacing) {
        strip.sendDue = true;
        ++m_sendsDue;
        m_view.frameWanted();
        return;
    }
    strip.pacedAt = now;
    sendFrom(row, Sending::Guard);
}

void Console::nextFrame() {
    // Read once, so that strips rising together step by the same time.
    const std::uint32_t now = nowMs();
    for (std::size_t row = 0; row < m_strips.size(); ++row) {
        Strip& strip = m_strips[row];
        if (strip.sendDue) sendPaced(static_cast<int>(row));
        // A rise asks for its own next frame, so the frames stop once no strip rises and no send
        // is due.
        if (strip.rise) rise(static_cast<int>(row), now);
    }
}

// A meter falls back pass by pass until it rests; one that stands asks for no pass before it
// falls, nor one that rests at all.
void Console::nextMeterPass() {
    const Clock::time_point now = m_clock();
    Clock::time_point next = Clock::time_point::max();
    for (std::size_t row = 0; row < m_strips.size(); ++row) {
        // A falling meter answers with now, a standing one with the time its fall begins, and a
        // resting one with the largest time there is. With one at rest and one standing for
        // another 40 ms, the next pass is wanted in 40 ms.
        const Clock::time_point moves = m_strips[row].meter.movesAt(now);
        if (moves <= now) tellMeter(static_cast<int>(row), now);
        next = std::min(next, moves);
    }
    if (next != Clock::time_point::max()) m_view.meterPassWanted(next - now);
}

void Console::devicePeak(const std::string& key, double dbfs, bool standing) {
    const int row = rowOf(key);
    // Peaks of a device without a strip, such as a hidden one, are dropped.
    if (row < 0) return;
    // All streams of a strip feed this one meter, where a quieter peak lets the bar fall on from a
    // louder one.
    PeakMeter& meter = m_strips[static_cast<std::size_t>(row)].meter;
    const Clock::time_point now = m_clock();
    if (standing)
        meter.level(dbfs, now);
    else
        meter.peak(dbfs, now);
    tellMeter(row, now);
    if (const Clock::time_point moves = meter.movesAt(now); moves != Clock::time_point::max())
        m_view.meterPassWanted(moves - now);
}

// Only what the window would show differently: a steady sound's peaks change nothing there.
void Console::tellMeter(int row, Clock::time_point now) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // Readings are rounded to tenths of a dB, so -12.31 after -12.34 is the same -12.3 and the
    // view is not told.
    const PeakMeter::Reading reading = strip.meter.reading(now);
    if (reading == strip.meterTold) return;
    strip.meterTold = reading;
    m_view.stripChanged(row, ConsoleView::PeakChanged);
}

void Console::setMeterShown(int row, bool shown) {
    if (!isRow(row)) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (strip.meterShown == shown) return;
    // Kept in the strip, not only sent on, because a device that joins later is metered according
    // to it.
    strip.meterShown = shown;
    toEachDevice(strip, [shown](Backend& backend, const std::string& key) {
        backend.setMetered(key, shown);
    });
}

void Console::clearClip(int row) {
    if (!isRow(row)) return;
    m_strips[static_cast<std::size_t>(row)].meter.clearClip();
    // The clip mark is part of the reading, so clearing one that was set counts as a change and
    // reaches the view.
    tellMeter(row, m_clock());
}

double Console::meterLevel(std::size_t row) const {
    return m_strips[row].meter.shown(m_clock());
}

double Console::meterHeld(std::size_t row) const {
    return m_strips[row].meter.held(m_clock());
}

std::uint32_t Console::nowMs() const {
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock().time_since_epoch());
    // The cast keeps the low 32 bits, which start again from 0 after about 49.7 days, so these
    // times serve for measuring short spans and not as dates.
    return static_cast<std::uint32_t>(since.count());
}

void Console::rise(int row, std::uint32_t now) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // A rise takes the same way as a finger on the fader, so the Channel's own rules apply to each
    // step.
    strip.channel->faderMoved(strip.rise->levelAt(now));
    sendFrom(row);
    // Asked after levelAt(), which is what advances the motion; the last step is therefore sent
    // before the rise is dropped.
    if (strip.rise->isRising())
        m_view.frameWanted();
    else
        strip.rise.reset();
    m_view.stripChanged(row, ConsoleView::LevelChanged);
}

bool Console::isRow(int row) const {
    // The view's rows are signed and may be -1 for none; the sign is tested before the cast would
    // turn it into a huge index.
    return row >= 0 && static_cast<std::size_t>(row) < m_strips.size();
}

void Console::toEachDevice(const Strip& strip,
                           const std::function<void(Backend&, const std::string&)>& send) {
    // Nothing is sent for a strip without a device, and m_sources is not indexed by a source that
    // may never have been set.
    if (!strip.key) return;
    Backend& backend = *m_sources[strip.source]->backend;
    send(backend, *strip.key);
    for (const auto& other : strip.others) send(backend, other.first);
}

void Console::toggleMute(int row) {
    if (!isRow(row)) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // A press during an un-mute's rise only stops it: a strip on its way to -6 dB that has reached
    // -30 stays there, un-muted.
    if (strip.rise) {
        strip.rise.reset();
        return;
    }
    Channel& channel = *strip.channel;
    const bool muting = !channel.isMuted();
    // Read before the un-mute sends silence, which would otherwise be the level found here. It is
    // capped at the ceiling, and a channel with no known level gives silence, so no rise follows.
    const double back = std::min(channel.shownLevel().value_or(-INFINITY), channel.ceiling());
    // When the Channel does not take the change, neither the devices nor the view hear of it.
    if (!channel.setMuted(muting)) return;
    if (!muting) {
        // Silence first, in the same order on the wire: the mute lifts on nothing.
        channel.faderMoved(-INFINITY);
        sendFrom(row);
    }
    toEachDevice(strip, [muting](Backend& backend, const std::string& key) {
        backend.setMuted(key, muting);
    });
    // A strip that was at silence before has nothing to rise to and stays there, un-muted.
    if (!muting && back > -INFINITY) {
        // The rise starts at the bottom of the fader and climbs at the rates of the strip's own
        // profile, but without its hold-off.
        strip.rise.emplace(strip.settings.profile, back, nowMs());
        m_view.frameWanted();
    }
    m_view.stripChanged(row, ConsoleView::LevelChanged | ConsoleView::DeviceChanged);
}

void Console::touchBegan(int row) {
    if (!isRow(row)) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // The finger takes over an un-mute's rise where it stands.
    strip.rise.reset();
    strip.channel->touchBegan();
}

void Console::touchEnded(int row) {
    if (!isRow(row)) return;
    Channel& channel = *m_strips[static_cast<std::size_t>(row)].channel;
    // Letting go may change the level the Channel shows, so it is compared before and after, and
    // the view redraws only on a difference.
    const std::optional<double> shown = channel.shownLevel();
    channel.touchEnded();
    if (channel.shownLevel() != shown) m_view.stripChanged(row, ConsoleView::LevelChanged);
}

void Console::moved(int row, double levelDb) {
    if (!isRow(row)) return;
    // A rise is not ended here but in touchBegan(), which therefore goes first: otherwise the
    // rise's next frame would move the level again.
    m_strips[static_cast<std::size_t>(row)].channel->faderMoved(levelDb);
    sendFrom(row);
    m_view.stripChanged(row, ConsoleView::LevelChanged);
}

int Console::rowOf(const std::string& key) const {
    const auto found = m_rows.find(key);
    // -1 covers both a device never told of and one that is hidden.
    return found == m_rows.end() ? -1 : static_cast<int>(found->second);
}

void Console::renumberFrom(std::size_t row) {
    for (; row < m_strips.size(); ++row) {
        const Strip& strip = m_strips[row];
        // Only writes entries and never removes them, so the keys of a strip that goes must be
        // erased before. After an insertion at row 2, the old strip 2 is entered as 3, and so on
        // to the end.
        if (strip.key) m_rows[*strip.key] = row;
        for (const auto& other : strip.others) m_rows[other.first] = row;
    }
}

// Kind by kind, a network device's strips together, each kind in its backend's order.
bool Console::SortsBefore(const DeviceState& a, std::size_t aSource, const DeviceState& b,
                          std::size_t bSource) {
    if (a.kind != b.kind) return a.kind < b.kind;
    // Only network devices are grouped by source; sinks and streams go by their backend's order
    // alone.
    if (a.kind == ChannelSettings::Kind::Network && aSource != bSource) return aSource < bSource;
    return a.order < b.order;
}

// The strip that shows a device new to the console: one waiting for it by its name
// (configured, or left by a lost connection), or else a new one if every device has one and
// there is room, or -1.
int Console::rowFor(std::size_t source, const DeviceState& device) {
    // Remembers the first strip in use that could take a further stream, while the search goes on:
    // a strip still waiting for a device is preferred.
    int joined = -1;
    for (std::size_t row = 0; row < m_strips.size(); ++row) {
        const Strip& strip = m_strips[row];
        if (strip.settings.kind != device.kind || strip.settings.target != device.name ||
            strip.settings.strip != device.strip)
            continue;
        if (!strip.key) return static_cast<int>(row);
        // A configured application's strip holds each of its streams.
        if (joined < 0 && strip.configured && device.kind == ChannelSettings::Kind::Stream &&
            strip.source == source)
            joined = static_cast<int>(row);
    }
    // Beyond joining, a strip is made only when the settings name no channels and there is room.
    // Otherwise joined is still -1 here, and the caller ignores or hides the device.
    if (joined >= 0 || !m_settings.channels.empty() || m_strips.size() >= MostChannels)
        return joined;
    std::size_t row = 0;
    // Finds the first strip that does not belong before the device. Strips left by a lost
    // connection still hold their old device data and so keep their place in the order.
    while (row < m_strips.size() &&
           SortsBefore(m_strips[row].device, m_strips[row].source, device, source))
        ++row;
    Strip strip;
    strip.settings = m_settings.defaults;
    strip.settings.kind = device.kind;
    strip.settings.target = device.name;
    strip.settings = underSafeOutput(strip.settings, false);
    strip.channel = std::make_unique<Channel>(strip.settings.ceiling, strip.settings.guard);
    // The next device is placed by comparing with this data, so it is filled in before the strip
    // goes in. The key stays empty, by which devicePresent() knows that the strip has yet to take
    // its device.
    strip.device = device;
    strip.source = source;
    // The view is told before the rows shift and again once m_rows is right, so it never looks up
    // a row by a stale index.
    m_view.stripAdding(static_cast<int>(row));
    m_strips.insert(m_strips.begin() + static_cast<std::ptrdiff_t>(row), std::move(strip));
    renumberFrom(row);
    m_view.stripAdded();
    return static_cast<int>(row);
}

void Console::devicePresent(std::size_t source, const DeviceState& device) {
    // Noted for devices without a strip too, because tellMissing() lists what the server has from
    // here.
    m_present[device.key] = {source, device.kind, device.name};
    int row = rowOf(device.key);
    const bool known = row >= 0;
    if (!known) row = rowFor(source, device);
    if (row < 0) {
        // With channels in the settings, a device that none of them names is left out and not
        // offered as hidden.
        if (!m_settings.channels.empty()) return;
        // True only for a key not yet hidden; a change to a hidden device updates its stored data,
        // and the view, whose list is the same, is not told.
        if (m_hidden.insert_or_assign(device.key, Hidden{source, device}).second)
            m_view.hiddenChanged();
        return;
    }
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // rowFor() or m_rows may lead to a strip held by another stream of the same application; this
    // one is then a further stream and must not replace the first.
    if (strip.key && *strip.key != device.key) {
        otherPresent(row, device);
        return;
    }
    strip.device = device;
    strip.channel->deviceMuted(device.muted);
    if (known) {
        strip.channel->deviceLevel(device.levelDb);
    } else {
        strip.key = device.key;
        strip.source = source;
        m_rows[device.key] = static_cast<std::size_t>(row);
        strip.channel->devicePresent(device.levelDb);
        // The view may have asked for the meter while the strip had no device, or before the
        // connection was lost.
        if (strip.meterShown) m_sources[source]->backend->setMetered(device.key, true);
    }
    sendPaced(row);  // the guard's
    m_view.stripChanged(row, ConsoleView::LevelChanged | ConsoleView::DeviceChanged |
                                 (known ? 0U : ConsoleView::AvailabilityChanged));
}

// A further stream of a configured application: its level is the strip's to set, but a
// guarded one raised above the ceiling elsewhere comes down at once, as the first does.
void Console::otherPresent(int row, const DeviceState& device) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    const bool joined = strip.others.insert_or_assign(device.key, device.levelDb).second;
    if (joined) {
        m_rows[device.key] = static_cast<std::size_t>(row);
        if (strip.meterShown) m_sources[strip.source]->backend->setMetered(device.key, true);
    }
    const Channel& channel = *strip.channel;
    // A level that equals the ceiling within SameLevel() is left alone, so the backend's own
    // rounding does not call for another set.
    if (channel.guard() && device.levelDb > channel.ceiling() &&
        !SameLevel(device.levelDb, channel.ceiling()))
        m_sources[strip.source]->backend->setLevel(device.key, channel.ceiling());
    // Only a joining stream changes what the strip shows, its number of devices; the level shown
    // is the first stream's.
    if (joined) m_view.stripChanged(row, ConsoleView::DeviceChanged);
}

// Lets go of the devices but keeps settings, description and the wish for a meter, so that the
// strip can wait for the same name. The keys leave m_rows first, while the strip still knows them.
void Console::forget(Strip& strip) {
    strip.rise.reset();
    strip.meter.reset();
    strip.meterTold = {};
    if (strip.key) m_rows.erase(*strip.key);
    for (const auto& other : strip.others) m_rows.erase(other.first);
    strip.key.reset();
    strip.others.clear();
    strip.channel->deviceGone();
}

void Console::deviceGone(const std::string& key) {
    m_present.erase(key);
    // A hidden device has no strip, so nothing else refers to it.
    if (m_hidden.erase(key)) {
        m_view.hiddenChanged();
        return;
    }
    const int row = rowOf(key);
    if (row < 0) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    // One of the further streams went; the first still gives the strip its level, which stays.
    if (strip.others.erase(key)) {
        m_rows.erase(key);
        m_view.stripChanged(row, ConsoleView::DeviceChanged);
        return;
    }
    if (!strip.others.empty()) {
        // The application plays on: its next stream is the strip's.
        strip.rise.reset();
        const auto next = strip.others.begin();
        m_rows.erase(key);
        // The next stream's key is already in m_rows with this row, so only the old key had to be
        // erased.
        strip.key = next->first;
        strip.channel->devicePresent(next->second);
        strip.others.erase(next);
        m_view.stripChanged(row, ConsoleView::LevelChanged | ConsoleView::DeviceChanged);
        return;
    }
    if (strip.configured) {
        forget(strip);
        m_view.stripChanged(row, ConsoleView::AvailabilityChanged | ConsoleView::LevelChanged |
                                     ConsoleView::PeakChanged);
        return;
    }
    remove(row);
    showHidden();
}

void Console::remove(int row) {
    const auto at = static_cast<std::size_t>(row);
    Strip& strip = m_strips[at];
    // A send still due goes with the strip, and the count must not keep it.
    if (strip.sendDue) --m_sendsDue;
    if (strip.key) m_rows.erase(*strip.key);
    for (const auto& other : strip.others) m_rows.erase(other.first);
    m_view.stripRemoving(row);
    m_strips.erase(m_strips.begin() + row);
    // The strips behind moved up by one, and the one now at this index is the first whose entry is
    // wrong.
    renumberFrom(at);
    m_view.stripRemoved();
}

// A hidden device takes the place a strip left, the first in the console's order.
void Console::showHidden() {
    if (m_hidden.empty() || m_strips.size() >= MostChannels) return;
    auto first = m_hidden.begin();
    for (auto at = m_hidden.begin(); at != m_hidden.end(); ++at)
        if (SortsBefore(at->second.device, at->second.source, first->second.device,
                        first->second.source))
            first = at;
    // A copy, because erasing the entry destroys what first points to, and devicePresent() still
    // needs it afterwards.
    const Hidden shown = first->second;
    m_hidden.erase(first);
    m_view.hiddenChanged();
    // Goes in as if the backend had just told of it; it is no longer in m_hidden, and a place is
    // free.
    devicePresent(shown.source, shown.device);
}

void Console::devicesListed(std::size_t source) {
    tellMissing(source);
    // Strips of devices that did not come back with the connection go.
    for (int row = static_cast<int>(m_strips.size()) - 1; row >= 0; --row) {
        const Strip& strip = m_strips[static_cast<std::size_t>(row)];
        if (!strip.key && !strip.configured) remove(row);
    }
    while (!m_hidden.empty() && m_strips.size() < MostChannels) showHidden();
}

void Console::connectionChanged(std::size_t source, bool connected, const std::string& words) {
    Source& told = *m_sources[source];
    told.connected = connected;
    told.words = words;
    if (!connected) {
        // The backend's devices count as unknown from here on and have to be told anew after it
        // reconnects.
        std::erase_if(m_present,
                      [&](const auto& present) { return present.second.source == source; });
        if (std::erase_if(m_hidden,
                          [&](const auto& hidden) { return hidden.second.source == source; }))
            m_view.hiddenChanged();
    }
    // Lost: the source's strips stay, disabled, to show the same devices when it is back.
    for (std::size_t row = 0; row < m_strips.size(); ++row) {
        Strip& strip = m_strips[row];
        if (!connected && strip.key && strip.source == source) forget(strip);
        // Each row is told, even one without a device, because absence() depends on whether its
        // source is connected.
        m_view.stripChanged(static_cast<int>(row), ConsoleView::AvailabilityChanged |
                                                       ConsoleView::LevelChanged |
                                                       ConsoleView::PeakChanged);
    }
    m_view.connectionsChanged();
}

}  // namespace mixer
