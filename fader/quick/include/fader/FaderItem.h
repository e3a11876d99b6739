#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace fader {

class MotionDriver;

// The motion, input and timer of the Qt Quick fader, which Fader.qml gives its default look
// and its accessibility. background fills the item; handle keeps its x, width and height and
// takes its y from handleTop. Either may be any item the user supplies: the one it replaces
// goes.
class FaderItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FaderBase)
    Q_PROPERTY(int handleTop READ handleTop NOTIFY moved)
    Q_PROPERTY(int targetTop READ targetTop NOTIFY targetChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(double position READ position NOTIFY moved)
    Q_PROPERTY(double value READ value NOTIFY moved)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY rangeChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY rangeChanged)
    // The range by the names that assistive technology reads a slider's by.
    Q_PROPERTY(double minimumValue READ minimumValue NOTIFY rangeChanged)
    Q_PROPERTY(double maximumValue READ maximumValue NOTIFY rangeChanged)
    Q_PROPERTY(int holdOff READ holdOff WRITE setHoldOff NOTIFY profileChanged)
    Q_PROPERTY(int slowPhase READ slowPhase WRITE setSlowPhase NOTIFY profileChanged)
    Q_PROPERTY(int slowUpStep READ slowUpStep WRITE setSlowUpStep NOTIFY profileChanged)
    Q_PROPERTY(int fastUpStep READ fastUpStep WRITE setFastUpStep NOTIFY profileChanged)
    Q_PROPERTY(int downStep READ downStep WRITE setDownStep NOTIFY profileChanged)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY profileChanged)
    Q_PROPERTY(QQuickItem* background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickItem* handle READ handle WRITE setHandle NOTIFY handleChanged)

  public:
    explicit FaderItem(QQuickItem* parent = nullptr);
    ~FaderItem() override;

    int handleTop() const;
    int targetTop() const;
    bool isPressed() const;
    double position() const;
    double value() const;
    double from() const;
    void setFrom(double from);
    double to() const;
    void setTo(double to);
    double minimumValue() const { return std::min(from(), to()); }
    double maximumValue() const { return std::max(from(), to()); }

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

    QQuickItem* background() const { return m_background; }
    void setBackground(QQuickItem* background);
    QQuickItem* handle() const { return m_handle; }
    void setHandle(QQuickItem* handle);

    // Where the fader takes the time from: milliseconds that wrap modulo 2^32; a monotonic
    // clock unless given another, as a test gives one it controls.
    void setClock(std::function<std::uint32_t()> clock);
    // Whether the motion timer runs: only while the handle travels.
    bool isTicking() const;

  signals:
    void moved();
    void targetChanged();
    void pressedChanged();
    void rangeChanged();
    void profileChanged();
    void backgroundChanged();
    void handleChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    // Takes Replacement in place of Part, which goes if it was made for this fader.
    void replacePart(QPointer<QQuickItem>& Part, QQuickItem* Replacement);
    void placeParts();

    MotionDriver* m_driver;
    QPointer<QQuickItem> m_background;
    QPointer<QQuickItem> m_handle;
    int m_finger = -1;  // the touch point that drives the fader, or none
};

}  // namespace fader
