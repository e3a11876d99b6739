#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <memory>

#include "fader/FaderLaw.h"
#include "fader/FaderProfile.h"
#include "fader/quick_export.h"

namespace fader {

class FaderItemPrivate;

// The Qt Quick fader behind the QML type Fader: the level, its law and its ceiling, the motion
// and the input, as FaderWidget has them (see there). Its looks are two parts, background
// (filling the fader) and handle (whose length along the travel is the handle's own and
// whose place the fader sets); the example's picture is made for a part only when the skin
// assigns none, and an item the skin gave is hidden and unparented when replaced, never
// deleted.
class FADER_QUICK_EXPORT FaderItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY positionChanged FINAL)
    // The position from where the travel starts on screen, the top or the left (the right
    // where mirrored): 1 - position upright or mirrored, as Qt Quick Controls' Slider has it.
    Q_PROPERTY(double visualPosition READ visualPosition NOTIFY visualPositionChanged FINAL)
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
    Q_PROPERTY(fader::FaderProfile* profile READ profile CONSTANT FINAL)
    Q_PROPERTY(
        int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged FINAL)
    Q_PROPERTY(
        QQuickItem* background READ background WRITE setBackground NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(QQuickItem* handle READ handle WRITE setHandle NOTIFY handleChanged FINAL)

  public:
    // See FaderLaw; QML names them Fader.Linear, Fader.MixingDesk and Fader.Custom.
    using Law = FaderLaw::Kind;

    explicit FaderItem(QQuickItem* parent = nullptr);
    ~FaderItem() override;

    double value() const;
    void setValue(double value);
    double position() const;
    double visualPosition() const;
    Q_INVOKABLE double valueAt(double position) const;
    Q_INVOKABLE double positionAt(double value) const;
    double from() const;
    void setFrom(double from);
    double to() const;
    void setTo(double to);
    Law law() const;
    void setLaw(Law law);
    QList<QPointF> lawPoints() const;
    void setLawPoints(const QList<QPointF>& points);
    double ceiling() const;
    void setCeiling(double ceiling);
    void resetCeiling();
    bool isPressed() const;
    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);
    FaderProfile* profile() const;
    int tickInterval() const;
    void setTickInterval(int milliseconds);
    bool isTicking() const;

    QQuickItem* background() const;
    void setBackground(QQuickItem* background);
    QQuickItem* handle() const;
    void setHandle(QQuickItem* handle);

  Q_SIGNALS:
    void valueChanged();
    void positionChanged();
    void visualPositionChanged();
    void moved();
    void fromChanged();
    void toChanged();
    void lawChanged();
    void lawPointsChanged();
    void ceilingChanged();
    void pressedChanged();
    void orientationChanged();
    void tickIntervalChanged();
    void backgroundChanged();
    void handleChanged();

  protected:
    void classBegin() override;
    void componentComplete() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    std::unique_ptr<FaderItemPrivate> d;
};

}  // namespace fader
