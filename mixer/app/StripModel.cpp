#include "StripModel.h"

#include <charconv>
#include <cmath>

namespace mixer {

StripModel::StripModel(Settings settings, QObject* parent)
    : QAbstractListModel(parent), m_settings(std::move(settings)) {
    for (const ChannelSettings& configured : m_settings.channels)
        m_strips.push_back({configured,
                            std::make_unique<Channel>(configured.ceiling, configured.guard),
                            std::nullopt,
                            {},
                            true});
}

int StripModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_strips.size());
}

QHash<int, QByteArray> StripModel::roleNames() const {
    return {{Label, "label"},
            {Level, "level"},
            {Available, "available"},
            {Muted, "muted"},
            {Ceiling, "ceiling"},
            {IconName, "iconName"},
            {Kind, "kind"},
            {HoldOff, "holdOff"},
            {SlowPhase, "slowPhase"},
            {SlowUpRate, "slowUpRate"},
            {FastUpRate, "fastUpRate"},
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
            return QString::fromStdString(label);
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
            return strip.settings.kind == ChannelSettings::Kind::Sink ? QStringLiteral("sink")
                                                                      : QStringLiteral("stream");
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

void StripModel::changed(int row) {
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
}

void StripModel::sendFrom(int row) {
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (const std::optional<double> level = strip.channel->takeOutgoing();
        level && strip.key && m_backend)
        m_backend->setLevel(*strip.key, *level);
}

void StripModel::touchBegan(int row) {
    if (row < 0 || row >= rowCount()) return;
    m_strips[static_cast<std::size_t>(row)].channel->touchBegan();
}

void StripModel::touchEnded(int row) {
    if (row < 0 || row >= rowCount()) return;
    m_strips[static_cast<std::size_t>(row)].channel->touchEnded();
    changed(row);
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
            strip.settings.target == device.name)
            return static_cast<int>(row);
    }
    if (!m_settings.channels.empty()) return -1;
    std::size_t row = 0;
    while (row < m_strips.size() && SortsBefore(m_strips[row].device, device)) ++row;
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
    ChannelSettings settings = m_settings.defaults;
    settings.kind = device.kind;
    settings.target = device.name;
    m_strips.insert(m_strips.begin() + static_cast<std::ptrdiff_t>(row),
                    {settings, std::make_unique<Channel>(settings.ceiling, settings.guard),
                     std::nullopt, device, false});
    endInsertRows();
    return static_cast<int>(row);
}

void StripModel::devicePresent(const DeviceState& device) {
    int row = rowOf(device.key);
    const bool known = row >= 0;
    if (!known) row = rowFor(device);
    if (row < 0) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    strip.device = device;
    if (known) {
        strip.channel->deviceLevel(device.levelDb);
    } else {
        strip.key = device.key;
        strip.channel->devicePresent(device.levelDb);
    }
    sendFrom(row);  // the guard's
    changed(row);
}

void StripModel::deviceGone(const std::string& key) {
    const int row = rowOf(key);
    if (row < 0) return;
    Strip& strip = m_strips[static_cast<std::size_t>(row)];
    if (strip.configured) {
        strip.key.reset();
        strip.channel->deviceGone();
        changed(row);
        return;
    }
    beginRemoveRows({}, row, row);
    m_strips.erase(m_strips.begin() + row);
    endRemoveRows();
}

void StripModel::devicesListed() {
    // Strips of devices that did not come back with the connection go.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const Strip& strip = m_strips[static_cast<std::size_t>(row)];
        if (strip.key || strip.configured) continue;
        beginRemoveRows({}, row, row);
        m_strips.erase(m_strips.begin() + row);
        endRemoveRows();
    }
}

void StripModel::connectionChanged(bool connected, const std::string& words) {
    // Lost: every strip stays, disabled, to show the same device when it is back.
    if (!connected)
        for (int row = 0; row < rowCount(); ++row) {
            Strip& strip = m_strips[static_cast<std::size_t>(row)];
            strip.key.reset();
            strip.channel->deviceGone();
            changed(row);
        }
    m_connected = connected;
    m_status = QString::fromStdString(words);
    Q_EMIT statusChanged();
}

}  // namespace mixer
