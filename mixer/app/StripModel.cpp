/*
 * Stands between the console and Qt Quick: data() and the invokable methods go straight to
 * m_console, and the console answers through the ConsoleView overrides. stripChanged parts what it
 * is told in two: peaks wait for a meter pass, other changes gather in m_dirty until flushChanges
 * turns them into dataChanged. Rows coming or going flush m_dirty first, because its keys are row
 * numbers. Both timers are single shots that run only once something asks for them, so an idle
 * window is not woken.
 */
#include "StripModel.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "StripProfile.h"
#include "mixer/Printable.h"

namespace mixer {

namespace {

constexpr std::chrono::milliseconds frameInterval{16};
constexpr qint64 meterIntervalMs = 40;

QString InTheWindow(const std::string& text) {
    return QString::fromStdString(Printable(text, Shown::InAWindow));
}

}  // namespace

// The console gets the model as its view while the model is still being built. That works because
// Console's constructor only keeps the reference and tells nothing.
StripModel::StripModel(Settings settings, Console::Log log, QObject* parent)
    : QAbstractListModel(parent), m_console(std::move(settings), *this, std::move(log)) {
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameInterval);
    connect(&m_frame, &QTimer::timeout, this, &StripModel::nextFrame);
    m_meterTimer.setSingleShot(true);
    connect(&m_meterTimer, &QTimer::timeout, this, &StripModel::nextMeterPass);
}

StripModel::~StripModel() = default;

void StripModel::addBackend(const BackendMaker& make, const std::string& network) {
    m_console.addBackend(make, network);
}

void StripModel::start() {
    m_console.start();
}

bool StripModel::isConnected() const {
    return m_console.isConnected();
}

QString StripModel::status() const {
    QStringList lines;
    for (const std::string& line : m_console.status()) lines << InTheWindow(line);
    return lines.join(QLatin1Char('\n'));
}

int StripModel::hiddenCount() const {
    return static_cast<int>(m_console.hiddenCount());
}

int StripModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_console.size());
}

QHash<int, QByteArray> StripModel::roleNames() const {
    return {{Label, "label"},     {Level, "level"},     {Available, "available"},
            {Muted, "muted"},     {Ceiling, "ceiling"}, {IconName, "iconName"},
            {Kind, "kind"},       {Absence, "absence"}, {Profile, "profile"},
            {Section, "section"}, {Streams, "streams"}};
}

QVariant StripModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row past the end, so the unchecked strip(row) below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const Console::Strip& strip = m_console.strip(row);
    switch (role) {
        case Label:
            return InTheWindow(m_console.label(row));
        case Level:
            // A strip with no level to show reads as silence, so QML gets a number in either case.
            return strip.channel->shownLevel().value_or(-INFINITY);
        case Available:
            return strip.channel->isAvailable();
        case Muted:
            // The channel keeps its last mute state when its device goes, so a strip without a
            // device is reported unmuted here.
            return strip.key && strip.channel->isMuted();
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
        case Absence:
            switch (m_console.absence(row)) {
                case Console::Absence::None:
                    return QString();
                case Console::Absence::Offline:
                    return QStringLiteral("offline");
                case Console::Absence::NoServer:
                    return QStringLiteral("no server");
                case Console::Absence::NotFound:
                    return QStringLiteral("not found");
            }
            return {};
        case Profile:
            return QVariant::fromValue(StripProfile::Of(strip.settings.profile));
        case Section:
            return InTheWindow(m_console.section(row));
        case Streams:
            return strip.configured && strip.settings.kind == ChannelSettings::Kind::Stream
                       ? static_cast<int>(m_console.deviceCount(row))
                       : 0;
        default:
            return {};
    }
}

void StripModel::touchBegan(int row) {
    m_console.touchBegan(row);
}

void StripModel::touchEnded(int row) {
    m_console.touchEnded(row);
}

void StripModel::moved(int row, double levelDb) {
    m_console.moved(row, levelDb);
}

void StripModel::toggleMute(int row) {
    m_console.toggleMute(row);
}

void StripModel::setMeterShown(int row, bool shown) {
    m_console.setMeterShown(row, shown);
}

void StripModel::clearClip(int row) {
    m_console.clearClip(row);
}

// Rows move when a strip comes or goes: what changed before is told first.
void StripModel::stripAdding(int row) {
    // A change noted for row 2 would, after an insert at row 1, be told of row 2 although its
    // strip now sits at 3.
    flushChanges();
    beginInsertRows({}, row, row);
}

void StripModel::stripAdded() {
    endInsertRows();
}

void StripModel::stripRemoving(int row) {
    flushChanges();
    beginRemoveRows({}, row, row);
}

void StripModel::stripRemoved() {
    endRemoveRows();
}

// The meters' changes wait for their own pass, the rest for the next frame.
void StripModel::stripChanged(int row, unsigned changes) {
    // A wait of zero asks for the earliest pass that the spacing of the meters allows.
    if (changes & PeakChanged) {
        m_metersDue = true;
        meterPassWanted({});
    }
    changes &= ~static_cast<unsigned>(PeakChanged);
    if (changes == 0) return;
    // Bits add up per row: a hundred level changes and one mute within a frame end as one
    // dataChanged.
    m_dirty[row] |= changes;
    frameWanted();
}

// A server or device that comes or goes shows on its strips and in words at once, together.
void StripModel::connectionsChanged() {
    flushChanges();
    Q_EMIT statusChanged();
}

void StripModel::hiddenChanged() {
    Q_EMIT hiddenCountChanged();
}

void StripModel::frameWanted() {
    // A running timer is left alone; restarting it on each change would let a steady stream of
    // changes put the frame off for ever.
    if (!m_frame.isActive()) m_frame.start();
}

void StripModel::nextFrame() {
    // Flushed first: what the console changes in its own turn, such as a step of a rise, lands in
    // m_dirty afresh and asks for the next frame.
    flushChanges();
    m_console.nextFrame();
}

void StripModel::flushChanges() {
    // The map is emptied before the first signal, so a change that a slot causes waits for the
    // next flush and does not alter the map being walked.
    for (const auto& [row, changes] : std::exchange(m_dirty, {})) {
        QList<int> roles;
        if (changes & LevelChanged) roles << Level;
        if (changes & AvailabilityChanged) roles << Available << Absence;
        if (changes & DeviceChanged) roles << Label << Muted << IconName << Streams;
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at, roles);
    }
}

// After that long, or when the last pass is long enough ago; a pass already due sooner stays,
// and asks again for what is still to come.
void StripModel::meterPassWanted(std::chrono::steady_clock::duration after) {
    // With the last pass 10 ms ago, a wait of 0 becomes 30 ms and one of 200 stays 200. Before the
    // first pass the interval counts as elapsed, so the first goes at once.
    const qint64 since = m_metersTold.isValid() ? m_metersTold.elapsed() : meterIntervalMs;
    // Rounded up, since a pass a fraction of a millisecond early would find the meter not yet
    // moving.
    const auto afterMs =
        static_cast<qint64>(std::chrono::ceil<std::chrono::milliseconds>(after).count());
    const qint64 wanted = std::max({qint64{0}, meterIntervalMs - since, afterMs});
    if (m_meterTimer.isActive() && m_meterTimer.remainingTime() <= wanted) return;
    m_meterTimer.start(static_cast<int>(std::min<qint64>(wanted, std::numeric_limits<int>::max())));
}

void StripModel::nextMeterPass() {
    // Restarted before the console's pass, because meterPassWanted, called from inside it,
    // measures the next wait from here.
    m_metersTold.start();
    m_console.nextMeterPass();
    // Set by peaks since the last pass or by the console's pass just above. If no meter shows
    // differently, the count stays and no binding is evaluated again.
    if (!std::exchange(m_metersDue, false)) return;
    ++m_meterPassCount;
    Q_EMIT metersChanged();
}

// QML passes a plain int here and to the two methods below, so each checks the range itself; a row
// that does not exist reads as an empty, unclipped meter.
double StripModel::peakOf(int row) const {
    return row >= 0 && row < rowCount() ? m_console.meterLevel(static_cast<std::size_t>(row))
                                        : PeakMeter::Floor;
}

double StripModel::peakHeldOf(int row) const {
    return row >= 0 && row < rowCount() ? m_console.meterHeld(static_cast<std::size_t>(row))
                                        : PeakMeter::Floor;
}

bool StripModel::clippedOf(int row) const {
    return row >= 0 && row < rowCount() &&
           m_console.strip(static_cast<std::size_t>(row)).meter.isClipped();
}

}  // namespace mixer
