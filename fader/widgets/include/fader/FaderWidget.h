#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>
#include <memory>

#include "fader/FaderLaw.h"
#include "fader/FaderProfile.h"
#include "fader/widgets_export.h"

namespace fader {

class FaderWidgetPrivate;

// A volume fader for touch screens, as a widget. Its state is the level, `value`, from `from`
// at the bottom (quietest) to `to` at the top (loudest) by the fader's law; the picture
// follows it, and a resize never changes it. Code sets the level at once; the user moves it
// only at the rates of `profile`, in time: a press anywhere (left button, one finger, or Up
// and Down held) sends the handle toward that point after a hold-off, slowly up and fast down,
// and never above `ceiling`; letting go stops it. While the fader is held, a level set from
// code waits for the release. Disabled, hidden or losing its input ends a press.
class FADER_WIDGETS_EXPORT FaderWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY positionChanged FINAL)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY fromChanged FINAL)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY toChanged FINAL)
    Q_PROPERTY(fader::FaderLaw::Kind law READ law WRITE setLaw NOTIFY lawChanged FINAL)
    Q_PROPERTY(
        QList<QPointF> lawPoints READ lawPoints WRITE setLawPoints NOTIFY lawPointsChanged FINAL)
    Q_PROPERTY(
        double ceiling READ ceiling WRITE setCeiling RESET resetCeiling NOTIFY ceilingChanged FINAL)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged FINAL)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation NOTIFY
                   orientationChanged FINAL)
    Q_PROPERTY(
        int handleLength READ handleLength WRITE setHandleLength NOTIFY handleLengthChanged FINAL)
    Q_PROPERTY(fader::FaderProfile* profile READ profile CONSTANT FINAL)
    Q_PROPERTY(
        int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged FINAL)

  public:
    // See FaderLaw.
    using Law = FaderLaw::Kind;

    explicit FaderWidget(QWidget* parent = nullptr);
    ~FaderWidget() override;

    double value() const;
    void setValue(double value);
    // 0 at the bottom, 1 at the top: where the level stands on the travel.
    double position() const;
    Q_INVOKABLE double valueAt(double position) const;
    Q_INVOKABLE double positionAt(double value) const;

    double from() const;
    void setFrom(double from);
    double to() const;
    void setTo(double to);
    // Both ends at once, as a change of one alone may be refused for passing the other.
    void setRange(double from, double to);
    Law law() const;
    void setLaw(Law law);
    QList<QPointF> lawPoints() const;
    void setLawPoints(const QList<QPointF>& points);

    // The loudest level the user can take the fader to; the top unless set.
    double ceiling() const;
    void setCeiling(double ceiling);
    void resetCeiling();

    bool isPressed() const;
    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);
    // The handle's length along the travel in pixels; a press lands on its middle row.
    int handleLength() const;
    void setHandleLength(int pixels);
    FaderProfile* profile() const;
    int tickInterval() const;
    void setTickInterval(int milliseconds);
    // Whether the motion timer runs: only while the handle travels.
    bool isTicking() const;

    QSize sizeHint() const override;

  Q_SIGNALS:
    void valueChanged();
    void positionChanged();
    // The level changed by the user's hand, a key or assistive technology.
    void moved();
    void fromChanged();
    void toChanged();
    void lawChanged();
    void lawPointsChanged();
    void ceilingChanged();
    void pressedChanged();
    void orientationChanged();
    void handleLengthChanged();
    void tickIntervalChanged();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::unique_ptr<FaderWidgetPrivate> d;
};

}  // namespace fader
