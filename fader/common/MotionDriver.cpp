/*
 * Turns presses, keys, seeks and levels set by code into the travel of one fader. Input gives
 * m_motion a target and the time; the timer then calls tick, which advances the motion and reads
 * the level from its position. Changes to level, law, ceiling or hold take a snapshot, alter the
 * state and pass the snapshot to settle, which sets the timer and emits a signal for what differs.
 * A level that code sets during the user's travel waits in m_pendingValue until that travel ends.
 */
#include "MotionDriver.h"

#include "fader/TestClock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "fader/FaderProfile.h"
#include "fader/TestClock.h"

namespace fader {

namespace {

// Counts from the first call, and wraps to 0 after 2^32 ms, about 49.7 days, so two readings are
// to be compared by unsigned subtraction, not by size.
std::uint32_t MonotonicMilliseconds() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<std::uint32_t>(started.elapsed());
}

// What a tap of assistive technology's increase or decrease travels.
constexpr double accessibleStep = 1.0 / 50;

}  // namespace

MotionDriver::MotionDriver(QObject* parent)
    : QObject(parent), m_profile(new FaderProfile(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("fader::MotionDriver"));
    // Qt's default coarse timer may be off by 5 percent of its interval, which would show as
    // uneven steps.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &MotionDriver::tick);
    connect(m_profile, &FaderProfile::changed, this,
            [this] { m_motion.setProfile(m_profile->profile()); });
}

MotionDriver::~MotionDriver() = default;

// A tick falls at the hold-off's end, where the travel starts (at once when that has passed),
// and then every interval. A timer already running keeps its phase, so that a finger's moves
// never put its ticks off.
void MotionDriver::scheduleTick() {
    if (!m_motion.isTravelling()) {
        m_timer->stop();
        return;
    }
    const auto interval = static_cast<int>(m_motion.tickInterval());
    // While the hold-off lasts, each call restarts the timer with what is left, so it still fires
    // at the same moment. With 0 left and the timer idle it fires at once; the settle after that
    // tick finds the timer's interval differs from the tick interval and changes it.
    if (const std::uint32_t wait = m_motion.holdOffLeft(now()); wait > 0 || !m_timer->isActive())
        m_timer->start(static_cast<int>(wait));
    else if (m_timer->interval() != interval)
        m_timer->start(interval);
}

// Read through the accessors, so it holds what a caller would see: a new range that pushes the
// ceiling down, for instance, is noticed although nobody set the ceiling.
MotionDriver::Snapshot MotionDriver::snapshot() const {
    return {m_value, position(), from(), to(), ceiling(), isPressed(), m_lawKind, m_law};
}

// The state must be complete before this is called, since slots run from here and may read any
// property or call back into the driver. The caller takes the earlier snapshot before its first
// change, or that change goes unannounced.
void MotionDriver::settle(const Snapshot& before, bool byUser) {
    scheduleTick();
    if (!m_motion.isTravelling() && !m_motion.isHeld()) m_holder.reset();
    const Snapshot now = snapshot();
    // A slot may delete the control, and this driver with it, on any of these.
    const QPointer<MotionDriver> alive(this);
    const auto emitIf = [&](bool changed, void (MotionDriver::*signal)()) {
        if (changed && alive) Q_EMIT(this->*signal)();
    };
    emitIf(now.lawKind != before.lawKind, &MotionDriver::lawChanged);
    emitIf(!(now.law == before.law), &MotionDriver::lawPointsChanged);
    emitIf(now.from != before.from, &MotionDriver::fromChanged);
    emitIf(now.to != before.to, &MotionDriver::toChanged);
    emitIf(now.ceiling != before.ceiling, &MotionDriver::ceilingChanged);
    emitIf(now.pressed != before.pressed, &MotionDriver::pressedChanged);
    emitIf(now.position != before.position, &MotionDriver::positionChanged);
    // -inf == -inf, and NaN never gets here.
    emitIf(now.value != before.value, &MotionDriver::valueChanged);
    // Comes after valueChanged, and only for a level the user's travel produced, so a listener can
    // tell the hand from code.
    emitIf(byUser && now.value != before.value, &MotionDriver::moved);
}

void MotionDriver::setValue(double value) {
    if (std::isnan(value)) {
        qWarning("Fader: value cannot be NaN; it stays %g", m_value);
        return;
    }
    // Only the last level is kept, and not clamped yet, because the range it belongs to may still
    // be on its way.
    if (m_deferring) {
        m_deferredValue = value;
        return;
    }
    const Snapshot before = snapshot();
    const double taken = std::clamp(value, from(), to());
    if (m_motion.isInUsersHands()) {
        // The level the user's travel has come to, handed back, as a binding on value does:
        // code agrees with the hand, and nothing is left to take effect afterwards.
        if (taken == m_value) {
            m_pendingValue.reset();
            m_motion.dropPendingPosition();
            return;
        }
        // m_value and its signal stay with the hand for now; takePendingValue shows this level
        // when the travel ends.
        m_pendingValue = taken;
        m_motion.setPosition(positionAt(taken));
        return;
    }
    m_pendingValue.reset();
    m_motion.setPosition(positionAt(taken));
    m_value = taken;
    settle(before, false);
}

double MotionDriver::from() const {
    return m_deferring && m_lawKind == FaderLaw::Linear ? m_deferredFrom : m_law.bottom();
}

double MotionDriver::to() const {
    return m_deferring && m_lawKind == FaderLaw::Linear ? m_deferredTo : m_law.top();
}

// The new law must be in m_law before positions are worked out from it. A level still pending wins
// over the shown one, and either is clamped to the new ends: a pending 5 on a law from -72 to 0
// becomes 0. The ceiling's position is set again because the same level may lie elsewhere on the
// new law.
void MotionDriver::takeLaw(FaderLaw::Kind kind, const Law& law) {
    const Snapshot before = snapshot();
    // The level stays where the new law has it; a hold ends, since its target was a place on
    // the old one.
    m_motion.stop();
    m_holder.reset();
    const double kept = std::clamp(m_pendingValue.value_or(m_value), law.bottom(), law.top());
    m_pendingValue.reset();
    m_law = law;
    m_lawKind = kind;
    m_motion.setPosition(positionAt(kept));
    m_value = kept;
    m_motion.setCeiling(positionAt(ceiling()));
    settle(before, false);
}

void MotionDriver::setRange(double from, double to) {
    if (m_lawKind != FaderLaw::Linear) {
        qWarning("Fader: from and to are the ends of the fader's law, which is not linear");
        return;
    }
    // During a deferral the ends may pass through a pair that no law accepts: going from -72..0 to
    // 10..20 one end at a time gives 10..0 in between. They are therefore only noted here, and
    // checked by endDeferral.
    if (m_deferring) {
        const bool fromChanges = from != m_deferredFrom, toChanges = to != m_deferredTo;
        m_deferredFrom = from;
        m_deferredTo = to;
        if (fromChanges) Q_EMIT fromChanged();
        if (toChanges) Q_EMIT toChanged();
        return;
    }
    if (from == this->from() && to == this->to()) return;
    try {
        // Law::linear throws before takeLaw is entered, so a refused range leaves the level, the
        // law and any hold untouched.
        takeLaw(FaderLaw::Linear, Law::linear(from, to));
    } catch (const std::invalid_argument&) {
        qWarning(
            "Fader: the range from %g to %g is refused: from is the bottom (quietest) and "
            "to the top (loudest), both finite, from below to; it stays %g to %g",
            from, to, this->from(), this->to());
    }
}

void MotionDriver::setLawKind(FaderLaw::Kind kind) {
    if (kind == m_lawKind) return;
    switch (kind) {
        case FaderLaw::Linear:
            // Going back to linear starts from this range, not from the ends an earlier linear law
            // had.
            takeLaw(kind, Law::linear(-72, 0));
            break;
        case FaderLaw::MixingDesk:
            takeLaw(kind, Law::mixingDesk());
            break;
        case FaderLaw::Custom:
            // The present table, until points are given.
            takeLaw(kind, m_law);
            break;
    }
}

QList<QPointF> MotionDriver::lawPoints() const {
    QList<QPointF> points;
    for (const LawPoint& point : m_law.points()) points.append({point.position, point.level});
    return points;
}

void MotionDriver::setLawPoints(const QList<QPointF>& points) {
    std::vector<LawPoint> table;
    for (const QPointF& point : points) table.push_back({point.x(), point.y()});
    try {
        const Law law(std::move(table));
        // The kind is compared too: the same table given under another kind still has to make the
        // law custom.
        if (law == m_law && m_lawKind == FaderLaw::Custom) return;
        takeLaw(FaderLaw::Custom, law);
    } catch (const std::invalid_argument& fault) {
        qWarning("Fader: the law's points are refused: %s", fault.what());
    }
}

// Without a ceiling of its own the fader uses the top, and follows it when the range changes.
double MotionDriver::ceiling() const {
    return std::clamp(m_ceiling.value_or(to()), from(), to());
}

void MotionDriver::setCeiling(double ceiling) {
    if (std::isnan(ceiling)) {
        qWarning("Fader: the ceiling cannot be NaN; it stays %g", this->ceiling());
        return;
    }
    const Snapshot before = snapshot();
    // Stored as given and clamped only when read: 10 on a range up to 0 reads as 0, and reads as
    // 10 once the range goes up to 20.
    m_ceiling = ceiling;
    m_motion.setCeiling(positionAt(this->ceiling()));
    settle(before, false);
}

void MotionDriver::resetCeiling() {
    const Snapshot before = snapshot();
    m_ceiling.reset();
    m_motion.setCeiling(positionAt(ceiling()));
    settle(before, false);
}

int MotionDriver::tickInterval() const {
    return static_cast<int>(m_motion.tickInterval());
}

void MotionDriver::setTickInterval(int milliseconds) {
    if (milliseconds < 1) {
        qWarning("Fader: tickInterval must be at least 1 ms; it stays %d", tickInterval());
        return;
    }
    if (milliseconds == tickInterval()) return;
    m_motion.setTickInterval(static_cast<std::uint32_t>(milliseconds));
    // An idle timer needs nothing, as scheduleTick reads the interval when a travel next runs.
    if (m_timer->isActive()) scheduleTick();
    Q_EMIT tickIntervalChanged();
}

// A TestClock that is a direct child of the driver's parent replaces the real clock; it is looked
// up on each call, so it may be added later.
std::uint32_t MotionDriver::now() const {
    if (const auto* clock =
            parent() ? parent()->findChild<TestClock*>(QString(), Qt::FindDirectChildrenOnly)
                     : nullptr)
        return clock->now();
    return MonotonicMilliseconds();
}

bool MotionDriver::isTicking() const {
    return m_timer->isActive();
}

void MotionDriver::setGeometry(double length, double handleLength, Qt::Orientation orientation,
                               bool mirrored) {
    const bool usable = std::isfinite(length) && std::isfinite(handleLength) && length >= 0 &&
                        handleLength >= 0 && length <= std::numeric_limits<int>::max();
    // Warned of only when the length changes, so that repeated layouts with the same length do not
    // fill the log.
    if (!usable && length != m_length)
        qWarning(
            "Fader: a length of %g pixels with a handle of %g cannot travel; the fader "
            "stands still",
            length, handleLength);
    else if (usable && length < handleLength && length > 0 && length != m_length)
        qWarning("Fader: %g pixels are too short for a handle of %g; the fader stands still",
                 length, handleLength);
    m_length = length;
    // The handle's own length is no travel: 200 pixels with a handle of 20 leave 180, and a grab
    // point 10 into the handle. Unusable sizes give 0, which positionFor takes as standing still.
    m_travel = usable ? std::max(length - handleLength, 0.0) : 0;
    m_grab = usable ? std::floor(handleLength / 2) : 0;
    m_orientation = orientation;
    m_mirrored = mirrored;
}

// Louder lies up, or right, or left in a mirrored layout.
bool MotionDriver::louderFirst() const {
    return m_orientation == Qt::Vertical || m_mirrored;
}

// With a travel of 180, position 0.25 stands at 135 on a vertical fader, whose loudest end is
// offset 0, and at 45 on a horizontal one that is not mirrored.
double MotionDriver::offsetAt(double position) const {
    return (louderFirst() ? 1 - position : position) * m_travel;
}

std::optional<double> MotionDriver::ceilingOffset() const {
    if (ceiling() >= to()) return std::nullopt;
    return offsetAt(positionAt(ceiling()));
}

// The reverse of offsetAt, with the handle's middle brought under the pointer: 145 on a vertical
// fader with a travel of 180 and a grab of 10 gives a share of 0.75, so position 0.25. Without
// travel the present position is returned, which also avoids a division by zero.
double MotionDriver::positionFor(double along) const {
    if (!(m_travel > 0) || std::isnan(along)) return position();
    const double share = std::clamp((along - m_grab) / m_travel, 0.0, 1.0);
    return louderFirst() ? 1 - share : share;
}

bool MotionDriver::holds(Input input, int id) const {
    return m_holder && m_holder->input == input && m_holder->id == id && m_motion.isHeld();
}

void MotionDriver::press(Input input, int id, double along) {
    // The first holder keeps the fader; a second finger or a key pressed meanwhile changes
    // nothing, and its later release fails the test in holds.
    if (m_motion.isHeld()) return;
    const Snapshot before = snapshot();
    m_holder = Holder{input, id};
    m_motion.press(positionFor(along), now());
    settle(before, true);
}

void MotionDriver::drag(Input input, int id, double along) {
    if (!holds(input, id)) return;
    m_motion.drag(positionFor(along));
    // This snapshot is taken after the target has moved, so settle finds nothing to announce and
    // only sees to the timer; the level follows in tick.
    settle(snapshot(), true);
}

void MotionDriver::release(Input input, int id) {
    if (holds(input, id)) cancel();
}

void MotionDriver::cancel(Input input) {
    if (m_holder && m_holder->input == input) cancel();
}

// The fader stops where it has got to, short of the target, unless code set a level meanwhile,
// which then shows. That is why settle is told the change is not the user's.
void MotionDriver::cancel() {
    if (!m_motion.isHeld() && !m_motion.isTravelling()) return;
    const Snapshot before = snapshot();
    m_motion.stop();
    m_holder.reset();
    takePendingValue();
    settle(before, false);
}

bool MotionDriver::keyPress(int key, bool autoRepeat) {
    const bool vertical = m_orientation == Qt::Vertical;
    const int louder = vertical ? Qt::Key_Up : (m_mirrored ? Qt::Key_Left : Qt::Key_Right);
    const int quieter = vertical ? Qt::Key_Down : (m_mirrored ? Qt::Key_Right : Qt::Key_Left);
    if (key != louder && key != quieter) return false;
    // The key still counts as the fader's, so true is returned, but a repeat must not start the
    // hold-off again.
    if (autoRepeat || m_motion.isHeld()) return true;
    const Snapshot before = snapshot();
    m_holder = Holder{Input::Key, key};
    // A held key aims at the very end of the travel, and releasing it stops the fader on the way.
    m_motion.press(key == louder ? 1 : 0, now());
    settle(before, true);
    return true;
}

bool MotionDriver::keyRelease(int key, bool autoRepeat) {
    if (!holds(Input::Key, key)) return false;
    // Auto-repeat can send releases while the key is still down; they are claimed but do not end
    // the hold.
    if (!autoRepeat) cancel();
    return true;
}

void MotionDriver::seekValue(double value) {
    if (std::isnan(value) || m_motion.isHeld()) return;
    const Snapshot before = snapshot();
    m_motion.seek(positionAt(std::clamp(value, from(), to())), now());
    settle(before, true);
}

void MotionDriver::stepBy(int steps) {
    if (m_motion.isHeld()) return;
    const Snapshot before = snapshot();
    // Counted from where the fader is now, not from an earlier seek's target: three steps at 0.5
    // aim at 0.56.
    m_motion.seek(position() + steps * accessibleStep, now());
    settle(before, true);
}

void MotionDriver::beginDeferral() {
    m_deferring = true;
    m_deferredFrom = from();
    m_deferredTo = to();
}

void MotionDriver::endDeferral() {
    // Cleared first, or setRange and setValue would only note their arguments again. The range
    // goes before the level, which is clamped to it: 5 meant for 0..10 would become 0 if still
    // measured against -72..0.
    m_deferring = false;
    if (m_lawKind == FaderLaw::Linear) setRange(m_deferredFrom, m_deferredTo);
    if (m_deferredValue) setValue(*m_deferredValue);
    m_deferredValue.reset();
}

// The user's travel has ended: a level that code set meanwhile shows now. True if there was one.
bool MotionDriver::takePendingValue() {
    if (!m_pendingValue) return false;
    // Emptied as it is read, so that the level takes effect only once.
    m_value = *std::exchange(m_pendingValue, std::nullopt);
    return true;
}

void MotionDriver::tick() {
    const Snapshot before = snapshot();
    bool byUser = true;
    if (m_motion.advance(now())) {
        // A seek that got there lets the level that code set meanwhile take effect.
        if (m_motion.isInUsersHands() || !takePendingValue())
            m_value = valueAt(position());
        else
            byUser = false;
    }
    settle(before, byUser);
}

}  // namespace fader
