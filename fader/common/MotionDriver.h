#pragma once

#include <fader/Motion.h>

#include <QObject>
#include <cstdint>
#include <functional>

class QTimer;

namespace fader {

// What the fader's controls share beside the motion itself: the clock, the timer that runs only
// while the handle travels, the pressed state, the range of levels and the profile's setters.
// A control hands it the pointer's rows and its height, and paints when it says moved().
class MotionDriver final : public QObject {
    Q_OBJECT

  public:
    explicit MotionDriver(QObject* parent);

    const Motion& motion() const { return m_motion; }
    bool isPressed() const { return m_pressed; }
    // 0 at the top, 1 at the lowest handle top.
    double position() const;
    // From `from` at the top to `to` at the bottom.
    double value() const { return m_from + (m_to - m_from) * position(); }
    double from() const { return m_from; }
    void setFrom(double from);
    double to() const { return m_to; }
    void setTo(double to);

    // A step below 1 is taken as 1, a time below 0 as 0.
    void setHoldOff(int milliseconds);
    void setSlowPhase(int milliseconds);
    void setSlowUpStep(int pixels);
    void setFastUpStep(int pixels);
    void setDownStep(int pixels);
    int tickInterval() const;
    void setTickInterval(int milliseconds);

    void setClock(std::function<std::uint32_t()> clock);
    bool isTicking() const;

    void setHeight(int height);
    // Rows as Qt gives them, any double.
    void press(double y);
    void drag(double y);
    void release();

  signals:
    void moved();
    void targetChanged();
    void pressedChanged();
    void rangeChanged();
    void profileChanged();

  private:
    void tick();
    void changeProfile(const std::function<void(Profile&)>& change);
    // After anything that may have moved the handle or the target: signals and the timer.
    void settle(int handleBefore, int targetBefore);

    Motion m_motion;
    std::function<std::uint32_t()> m_clock;
    QTimer* m_timer;
    bool m_pressed = false;
    double m_from = 0;
    double m_to = -72;
};

}  // namespace fader
