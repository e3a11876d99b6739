#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

namespace fader {

class MotionDriver;

// A vertical volume fader for touch screens, as a widget: a press anywhere on it sends the
// handle toward the pressed point at a limited rate, slowly upward (louder) and fast downward
// (quieter), after a short hold-off; releasing stops it. Its timer runs only while the handle
// travels. position goes from 0 at the top to 1 at the lowest handle top; value from `from` at
// the top to `to` at the bottom, the levels its marks show.
class FaderWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int handleTop READ handleTop NOTIFY moved)
    Q_PROPERTY(int targetTop READ targetTop NOTIFY targetChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(double position READ position NOTIFY moved)
    Q_PROPERTY(double value READ value NOTIFY moved)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY rangeChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY rangeChanged)
    Q_PROPERTY(int holdOff READ holdOff WRITE setHoldOff NOTIFY profileChanged)
    Q_PROPERTY(int slowPhase READ slowPhase WRITE setSlowPhase NOTIFY profileChanged)
    Q_PROPERTY(int slowUpStep READ slowUpStep WRITE setSlowUpStep NOTIFY profileChanged)
    Q_PROPERTY(int fastUpStep READ fastUpStep WRITE setFastUpStep NOTIFY profileChanged)
    Q_PROPERTY(int downStep READ downStep WRITE setDownStep NOTIFY profileChanged)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY profileChanged)

  public:
    explicit FaderWidget(QWidget* parent = nullptr);
    ~FaderWidget() override;

    int handleTop() const;
    int targetTop() const;
    bool isPressed() const;
    double position() const;
    double value() const;

    double from() const;
    void setFrom(double from);
    double to() const;
    void setTo(double to);

    // The motion's numbers: milliseconds, and pixels per tick. A step below 1 is taken as 1,
    // a time below 0 as 0.
    int holdOff() const;
    void setHoldOff(int milliseconds);
    int slowPhase() const;
    void setSlowPhase(int milliseconds);
    int slowUpStep() const;
    void setSlowUpStep(int pixels);
    int fastUpStep() const;
    void setFastUpStep(int pixels);
    int downStep() const;
    void setDownStep(int pixels);
    int tickInterval() const;
    void setTickInterval(int milliseconds);

    // Where the fader takes the time from: milliseconds that wrap modulo 2^32. A monotonic
    // clock unless given another, as a test gives one it controls.
    void setClock(std::function<std::uint32_t()> clock);
    // Whether the motion timer runs: only while the handle travels.
    bool isTicking() const;

    QSize sizeHint() const override;

  signals:
    void moved();
    void targetChanged();
    void pressedChanged();
    void rangeChanged();
    void profileChanged();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    MotionDriver* m_driver;
};

}  // namespace fader
