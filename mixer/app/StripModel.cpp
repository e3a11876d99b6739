#include "StripModel.h"

#include "mixer/Printable.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace mixer {

namespace {

constexpr std::chrono::milliseconds frameInterval{16};

}  // namespace

// One backend's side of the model: what it tells lands on its own strips.
class StripModel::Source final : public BackendListener {
  public:
    Source(StripModel& model, std::string device)
        : network(std::move(device)),
          words(this->network.empty() ? "Connecting to the sound server…"
                                      : "Asking " + this->network + " for its levels…"),
          m_model(model) {}

    void devicePresent(const DeviceState& device) override { m_model.devicePresent(*this, device); }
    void deviceGone(const std::string& key) override { m_model.deviceGone(key); }
    void devicesListed() override { m_model.devicesListed(); }
    void connectionChanged(bool nowConnected, const std::string& saying) override {
        m_model.connectionChanged(*this, nowConnected, saying);
    }

    const std::string network;
    std::unique_ptr<Backend> backend;
    bool connected = false;
    std::string words;

  private:
    StripModel& m_model;
};

StripModel::~StripModel() = default;

void StripModel::addBackend(const BackendMaker& make, const std::string& network) {
    auto source = std::make_unique<Source>(*this, network);
    source->backend = make(*source);
    m_sources.push_back(std::move(source));
}

void StripModel::start() {
    for (const auto& source : m_sources) source->backend->start();
}

bool StripModel::isConnected() const {
    return std::all_of(m_sources.begin(), m_sources.end(),
                       [](const auto& source) { return source->connected; });
}

QString StripModel::status() const {
    QStringList words;
    for (const auto& source : m_sources)
        if (!source->connected)
            words << QString::fromStdString(Printable(source->words, Shown::InAWindow));
    return words.join(QLatin1Char('\n'));
}

bool StripModel::isOffline(const Strip& strip) const {
    // A network device's strip, while its device does not answer.
    if (strip.settings.kind != ChannelSettings::Kind::Network) return false;
    return std::any_of(m_sources.begin(), m_sources.end(), [&](const auto& source) {
        return source->network == strip.settings.target && !source->connected;
    });
}

StripModel::StripModel(Settings settings, QObject* parent)
    : QAbstractListModel(parent), m_settings(std::move(settings)) {
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameInterval);
    connect(&m_frame, &QTimer::timeout, this, &StripModel::nextFrame);
    for (const ChannelSettings& configured : m_settings.channels)
        m_strips.push_back({configured,
                            std::make_unique<Channel>(configured.ceiling, configured.guard),
                            std::nullopt,
                            nullptr,
                            {},
                            true});
}

int StripModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_strips.size());
}

QHash<int, QByteArray> StripModel::roleNames() const {
    return {{Label, "label"},         {Level, "level"},           {Available, "available"},
            {Muted, "muted"},         {Ceiling, "ceiling"},       {IconName, "iconName"},
            {Kind, "kind"},           {Offline, "offline"},       {HoldOff, "holdOff"},
            {SlowPhase, "slowPhase"}, {SlowUpRate, "slowUpRate"}, {FastUpRate, "fastUpRate"},
            {DownRate, "downRate"}};
}

QVariant StripModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Strip& strip = m_strips[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Label: {
            const std::string& label = !strip.settings.label.empty() ? strip.settings.label
                                       : !strip.device.description.empty()
                                           ? strip.device.description
                                           : strip.settings.target;
            return QString::fromStdString(Printable(label, Shown::InAWindow));
        }
        case Level:
            return strip.channel->shownLevel().value_or(-INFINITY);
        case Available:
            return strip.channel->isAvailable();
        case Muted:
            return strip.key && strip.device.muted;
        case Ceiling:
            return strip.settings.ceiling;
        case IconName:
            return QString::fromStdString(strip.device.iconName);
        case Kind:
            switch (strip.settings.kind) {
                case ChannelSettings::Kind::Sink:
                    return QStringLiteral("sink");
                case ChannelSettings::Kind::Stream:
                    return QStringLiteral("stream");
                case ChannelSettings::Kind::Network:
                    return QStringLiteral("network");
            }
            return {};
        case Offline:
            return isOffline(strip);
        case HoldOff:
            return static_cast<int>(strip.settings.profile.holdOffMs);
        case SlowPhase:
            return static_cast<int>(strip.settings.profile.slowPhaseMs);
        case SlowUpRate:
            return strip.settings.profile.slowUpRate;
        case FastUpRate:
            return strip.settings.profile.fastUpRate;
        case DownRate:
            return strip.settings.profile.downRate;
        default:
            return {};
    }
}

// What changed shows at the next frame, once however often it changed: a client that sets a
// level a thousand times a second costs the window a pass of the strip a frame, and no slot
// of the window's runs inside the one that told the change.
void StripModel::changed(int row) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (strip.dirty) return;
    strip.dirty = true;
    m_dirty.push_back(row);
    if (!m_frame.isActive()) m_frame.start();
}

void StripModel::nextFrame() {
    flushChanges();
    const auto now = std::chrono::steady_clock::now();
    for (int row = 0; row < rowCount() && m_sendsDue > 0; ++row)
        if (m_strips[static_cast<std::size_t>(row)].sendDue) sendPaced(row, now);
}

void StripModel::flushChanges() {
    for (const int row : std::exchange(m_dirty, {})) {
        m_strips[static_cast<std::size_t>(row)].dirty = false;
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }
}

// What the channel sends of itself, the guard's, at most once a frame: against a client that
// keeps raising the level, the newest answer goes once a frame, not once for each of its sets.
void StripModel::sendPaced(int row, std::chrono::steady_clock::time_point now) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (std::exchange(strip.sendDue, false)) --m_sendsDue;
    if (!strip.channel->hasOutgoing()) return;
    if (now - strip.pacedAt < frameInterval) {
        strip.sendDue = true;
        ++m_sendsDue;
        if (!m_frame.isActive()) m_frame.start();
        return;
    }
    strip.pacedAt = now;
    sendFrom(row);
}

void StripModel::sendFrom(int row) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (const std::optional<double> level = strip.channel->takeOutgoing();
        level && strip.key && strip.source)
        strip.source->backend->setLevel(*strip.key, *level);
}

void StripModel::touchBegan(int row) {
    if (row < 0 || row >= rowCount()) return;
    m_strips[static_cast<std::size_t>(row)].channel->touchBegan();
}

void StripModel::touchEnded(int row) {
    if (row < 0 || row >= rowCount()) return;
    Channel& channel = *m_strips[static_cast<std::size_t>(row)].channel;
    const std::optional<double> shown = channel.shownLevel();
    channel.touchEnded();
    if (channel.shownLevel() != shown) changed(row);
}

void StripModel::moved(int row, double levelDb) {
    if (row < 0 || row >= rowCount()) return;
    m_strips[static_cast<std::size_t>(row)].channel->faderMoved(levelDb);
    sendFrom(row);
    changed(row);
}

int StripModel::rowOf(const std::string& key) const {
    for (std::size_t row = 0; row < m_strips.size(); ++row)
        if (m_strips[row].key == key) return static_cast<int>(row);
    return -1;
}

bool StripModel::SortsBefore(const DeviceState& a, const DeviceState& b) {
    // Sinks before streams, each in the order the server made them.
    if (a.kind != b.kind) return a.kind == ChannelSettings::Kind::Sink;
    const auto number = [](const std::string& key) {
        unsigned long index = 0;
        const std::size_t colon = key.find(':');
        if (colon != std::string::npos)
            std::from_chars(key.data() + colon + 1, key.data() + key.size(), index);
        return index;
    };
    return number(a.key) < number(b.key);
}

// The strip that shows a device new to the panel: one waiting for it by its name (configured,
// or left by a lost connection), or else a new one if every device has one, or -1.
int StripModel::rowFor(const DeviceState& device) {
    for (std::size_t row = 0; row < m_strips.size(); ++row) {
        const Strip& strip = m_strips[row];
        if (!strip.key && strip.settings.kind == device.kind &&
            strip.settings.target == device.name && strip.settings.strip == device.strip)
            return static_cast<int>(row);
    }
    if (!m_settings.channels.empty()) return -1;
    if (m_strips.size() >= MostChannels) return -1;
    std::size_t row = 0;
    while (row < m_strips.size() && SortsBefore(m_strips[row].device, device)) ++row;
    flushChanges();
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
    ChannelSettings settings = m_settings.defaults;
    settings.kind = device.kind;
    settings.target = device.name;
    m_strips.insert(m_strips.begin() + static_cast<std::ptrdiff_t>(row),
                    {settings, std::make_unique<Channel>(settings.ceiling, settings.guard),
                     std::nullopt, nullptr, device, false});
    endInsertRows();
    return static_cast<int>(row);
}

void StripModel::devicePresent(Source& source, const DeviceState& device) {
    int row = rowOf(device.key);
    const bool known = row >= 0;
    if (!known) row = rowFor(device);
    if (row < 0) {
        if (!m_settings.channels.empty()) return;
        const bool added = m_hidden.insert_or_assign(device.key, Hidden{&source, device}).second;
        if (added) Q_EMIT hiddenCountChanged();
        return;
    }
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    strip.device = device;
    if (known) {
        strip.channel->deviceLevel(device.levelDb);
    } else {
        strip.key = device.key;
        strip.source = &source;
        strip.channel->devicePresent(device.levelDb);
    }
    sendPaced(row, std::chrono::steady_clock::now());
    changed(row);
}

void StripModel::deviceGone(const std::string& key) {
    if (m_hidden.erase(key)) {
        Q_EMIT hiddenCountChanged();
        return;
    }
    const int row = rowOf(key);
    if (row < 0) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (strip.configured) {
        strip.key.reset();
        strip.source = nullptr;
        strip.channel->deviceGone();
        changed(row);
        return;
    }
    remove(row);
    showHidden();
}

void StripModel::remove(int row) {
    flushChanges();
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (strip.sendDue) --m_sendsDue;
    beginRemoveRows({}, row, row);
    m_strips.erase(m_strips.begin() + row);
    endRemoveRows();
}

void StripModel::showHidden() {
    if (m_hidden.empty() || m_strips.size() >= MostChannels) return;
    auto first = m_hidden.begin();
    for (auto at = m_hidden.begin(); at != m_hidden.end(); ++at)
        if (SortsBefore(at->second.device, first->second.device)) first = at;
    const Hidden shown = first->second;
    m_hidden.erase(first);
    Q_EMIT hiddenCountChanged();
    devicePresent(*shown.source, shown.device);
}

void StripModel::devicesListed() {
    // Strips of devices that did not come back with the connection go.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const Strip& strip = m_strips[static_cast<std::size_t>(row)];
        if (strip.key || strip.configured) continue;
        remove(row);
    }
    while (!m_hidden.empty() && m_strips.size() < MostChannels) showHidden();
}

void StripModel::connectionChanged(Source& source, bool connected, const std::string& words) {
    source.connected = connected;
    source.words = words;
    if (!connected && std::erase_if(m_hidden, [&](const auto& hidden) {
            return hidden.second.source == &source;
        }))
        Q_EMIT hiddenCountChanged();
    // Lost: the source's strips stay, disabled, to show the same devices when it is back.
    for (int row = 0; row < rowCount(); ++row) {
        Strip& strip = m_strips[static_cast<std::size_t>(row)];
        if (!connected && strip.source == &source) {
            strip.key.reset();
            strip.source = nullptr;
            strip.channel->deviceGone();
        }
        changed(row);
    }
    Q_EMIT statusChanged();
}

}  // namespace mixer
