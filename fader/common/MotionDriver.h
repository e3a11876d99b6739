#pragma once

#include <fader/Law.h>
#include <fader/Motion.h>

#include <QList>
#include <QObject>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>

#include "fader/FaderLaw.h"
#include "fader/common_export.h"

class QTimer;

namespace fader {

class FaderProfile;

// What drives a fader's motion, on behalf of both controls: the level and its law, the range,
// the ceiling, the clock and the timer that runs only while the handle travels, the geometry
// that turns a pointer's coordinate into a position, and one input policy: a left button or
// one finger or one held key at a time, each ended by its own release or by cancel(), which
// the controls call for anything that takes their input away. Not part of the package's API:
// exported only for the two control libraries.
//
// Signals come after the state is whole, and nothing is touched after a signal that a slot
// may have answered by deleting the control.
class FADER_COMMON_EXPORT MotionDriver final : public QObject {
    Q_OBJECT

  public:
    // Who holds the fader: the mouse, a finger by its id, a key by its code.
    enum class Input { Mouse, Finger, Key };

    explicit MotionDriver(QObject* parent);
    ~MotionDriver() override;

    FaderProfile* profile() const { return m_profile; }

    double value() const { return m_value; }
    // A level from code, at once, taken into the range; while the fader is held it waits for
    // the release. NaN is refused with a warning.
    void setValue(double value);
    double position() const { return m_motion.position(); }

    double from() const;
    double to() const;
    // For the linear law only; refused with a warning naming it unless from < to, both
    // finite. A control building itself from QML sets its range once complete: deferred.
    void setRange(double from, double to);
    FaderLaw::Kind lawKind() const { return m_lawKind; }
    void setLawKind(FaderLaw::Kind kind);
    QList<QPointF> lawPoints() const;
    // A table of (position, level) points: the Custom law. Refused with a warning naming the
    // fault.
    void setLawPoints(const QList<QPointF>& points);
    double valueAt(double position) const { return m_law.levelAt(position); }
    double positionAt(double value) const { return m_law.positionAt(value); }

    double ceiling() const;
    void setCeiling(double ceiling);
    void resetCeiling();

    int tickInterval() const;
    void setTickInterval(int milliseconds);
    bool isTicking() const;

    // The control's length along its travel and its handle's, in pixels, where a press lands
    // on the handle (its middle row), and which way louder lies.
    void setGeometry(double length, double handleLength, Qt::Orientation orientation,
                     bool mirrored);
    Qt::Orientation orientation() const { return m_orientation; }
    // The handle's place from the top (vertical) or the left (horizontal), in pixels; or where
    // it would stand at a position.
    double handleOffset() const { return offsetAt(position()); }
    double offsetAt(double position) const;
    // Where the default picture marks the ceiling, when it is below the top.
    std::optional<double> ceilingOffset() const;

    bool isPressed() const { return m_holder.has_value(); }
    // Coordinates along the travel, as Qt gives them: any double.
    void press(Input input, int id, double along);
    void drag(Input input, int id, double along);
    void release(Input input, int id);
    // Up, Down, Left and Right as a press held at the end they point to; true if taken.
    bool keyPress(int key, bool autoRepeat);
    bool keyRelease(int key, bool autoRepeat);
    // Assistive technology: a level to travel to, or one step up or down, under the rules.
    void seekValue(double value);
    void stepBy(int steps);
    // The input lost: any hold ends where the handle is; or only a hold of that input.
    void cancel();
    void cancel(Input input);

    // While a control builds itself from QML, its values are taken as given and checked
    // together once it is complete, so that the order of its properties does not matter.
    void beginDeferral();
    void endDeferral();

  Q_SIGNALS:
    void valueChanged();
    void positionChanged();
    void moved();  // only for changes that a user's input caused
    void pressedChanged();
    void fromChanged();
    void toChanged();
    void lawChanged();
    void lawPointsChanged();
    void ceilingChanged();
    void tickIntervalChanged();

  private:
    // The monotonic clock, or a TestClock among the control's children.
    std::uint32_t now() const;
    struct Holder {
        Input input;
        int id;
    };
    struct Snapshot {
        double value, position, from, to, ceiling;
        bool pressed;
        FaderLaw::Kind lawKind;
        Law law;
    };
    Snapshot snapshot() const;
    // After every change: the timer, then the signals for whatever differs from Before.
    void settle(const Snapshot& before, bool byUser);
    void scheduleTick();
    bool holds(Input input, int id) const;
    double positionFor(double along) const;
    bool louderFirst() const;
    bool takePendingValue();
    void takeLaw(FaderLaw::Kind kind, const Law& law);
    void showMotion();
    void tick();

    Motion m_motion;
    FaderProfile* m_profile;
    Law m_law = Law::linear(-72, 0);
    FaderLaw::Kind m_lawKind = FaderLaw::Linear;
    double m_value = -72;
    std::optional<double> m_pendingValue;
    std::optional<double> m_ceiling;
    QTimer* m_timer;
    std::optional<Holder> m_holder;
    double m_length = 0;  // as last given, to warn once about each odd one
    double m_travel = 0;  // pixels the handle travels: the length less the handle's
    double m_grab = 7;
    Qt::Orientation m_orientation = Qt::Vertical;
    bool m_mirrored = false;
    bool m_deferring = false;
    double m_deferredFrom = -72, m_deferredTo = 0;
    std::optional<double> m_deferredValue;
};

}  // namespace fader
