/*
 * Joins a QWidget to a MotionDriver, which answers for the level, range, law, ceiling and motion;
 * the widget keeps only its orientation and the handle's length. Mouse, finger and key events go
 * to the driver as a coordinate or a key, and the driver's signals come back to schedule a repaint
 * and go out as the widget's own. resizeEvent is the one place that tells the driver its geometry,
 * so a change of orientation, handle length or layout direction calls it too, with a null event.
 * Painting reads everything afresh from the driver.
 */
#include "fader/FaderWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTouchEvent>

#include "FaderPicture.h"
#include "MotionDriver.h"

namespace fader {

class FaderWidgetPrivate {
  public:
    // AccessibleFor finds the driver as a direct child of the widget, so it must stay one.
    explicit FaderWidgetPrivate(FaderWidget* fader) : driver(new MotionDriver(fader)) {}

    double along(const QPointF& point) const {
        return orientation == Qt::Vertical ? point.y() : point.x();
    }

    MotionDriver* driver;
    Qt::Orientation orientation = Qt::Vertical;
    // Used both for the driver's geometry and for painting, so that the handle drawn is as long as
    // the one that moves; setHandleLength keeps it at 1 or more.
    int handleLength = 15;
};

namespace {

// What assistive technology hears of a fader: a slider with a name and its level, which it
// may ask to travel, under the same rules as a hand.
class FaderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    FaderAccessible(QWidget* widget, MotionDriver& driver)
        : QAccessibleWidget(widget, QAccessible::Slider), m_driver(driver) {}

    // The cast picks the value interface's own base subobject before the pointer turns into void*;
    // plain this would be the wrong address.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        // A name set on the widget wins and is returned by the base class below; "Volume" only
        // fills an empty one.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Volume");
        if (kind == QAccessible::Value) return LevelText(m_driver.value());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return m_driver.value(); }
    void setCurrentValue(const QVariant& value) override { m_driver.seekValue(value.toDouble()); }
    QVariant maximumValue() const override { return m_driver.to(); }
    QVariant minimumValue() const override { return m_driver.from(); }
    QVariant minimumStepSize() const override { return 0; }

    // The widget's usual actions are kept and the two steps added, so doAction must pass the names
    // it does not know to the base class.
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& name) override {
        if (name == increaseAction())
            m_driver.stepBy(1);
        else if (name == decreaseAction())
            m_driver.stepBy(-1);
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    MotionDriver& m_driver;
};

QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    // The widget check is what allows the static_cast below. Null leaves the object to Qt's other
    // factories.
    if (className != QLatin1String("fader::FaderWidget") || !object->isWidgetType()) return nullptr;
    auto* driver = object->findChild<MotionDriver*>(QString(), Qt::FindDirectChildrenOnly);
    return driver ? new FaderAccessible(static_cast<QWidget*>(object), *driver) : nullptr;
}

}  // namespace

FaderWidget::FaderWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<FaderWidgetPrivate>(this)) {
    // Initialised once per process, so later faders do not install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
    // Without this attribute fingers arrive only as mouse events made from the touch, and the
    // touch cases in event() are not reached.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    MotionDriver* driver = d->driver;
    // update() only schedules a paint, so several steps before the next one cost a single repaint.
    connect(driver, &MotionDriver::positionChanged, this, [this] {
        update();
        Q_EMIT positionChanged();
    });
    connect(driver, &MotionDriver::valueChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
        Q_EMIT valueChanged();
    });
    // Takes member pointers so that one lambda serves the three signals whose values are drawn as
    // marks. forwarded is copied into the inner lambda because it must outlive this call.
    const auto repaintAndForward = [this, driver](void (MotionDriver::*told)(),
                                                  void (FaderWidget::*forwarded)()) {
        connect(driver, told, this, [this, forwarded] {
            update();
            Q_EMIT(this->*forwarded)();
        });
    };
    repaintAndForward(&MotionDriver::fromChanged, &FaderWidget::fromChanged);
    repaintAndForward(&MotionDriver::toChanged, &FaderWidget::toChanged);
    repaintAndForward(&MotionDriver::ceilingChanged, &FaderWidget::ceilingChanged);
    connect(driver, &MotionDriver::moved, this, &FaderWidget::moved);
    connect(driver, &MotionDriver::lawChanged, this, &FaderWidget::lawChanged);
    connect(driver, &MotionDriver::lawPointsChanged, this, &FaderWidget::lawPointsChanged);
    connect(driver, &MotionDriver::pressedChanged, this, &FaderWidget::pressedChanged);
    connect(driver, &MotionDriver::tickIntervalChanged, this, &FaderWidget::tickIntervalChanged);
}

// Here and not in the header, because unique_ptr must see the complete FaderWidgetPrivate to
// delete it.
FaderWidget::~FaderWidget() = default;

double FaderWidget::value() const {
    return d->driver->value();
}
void FaderWidget::setValue(double value) {
    d->driver->setValue(value);
}
double FaderWidget::position() const {
    return d->driver->position();
}
double FaderWidget::valueAt(double position) const {
    return d->driver->valueAt(position);
}
double FaderWidget::positionAt(double value) const {
    return d->driver->positionAt(value);
}
double FaderWidget::from() const {
    return d->driver->from();
}
void FaderWidget::setFrom(double from) {
    d->driver->setRange(from, to());
}
double FaderWidget::to() const {
    return d->driver->to();
}
void FaderWidget::setTo(double to) {
    d->driver->setRange(from(), to);
}
// Moves both ends in one call, where setFrom followed by setTo passes through a range made of one
// new end and one old.
void FaderWidget::setRange(double from, double to) {
    d->driver->setRange(from, to);
}
FaderWidget::Law FaderWidget::law() const {
    return d->driver->lawKind();
}
void FaderWidget::setLaw(Law law) {
    d->driver->setLawKind(law);
}
QList<QPointF> FaderWidget::lawPoints() const {
    return d->driver->lawPoints();
}
void FaderWidget::setLawPoints(const QList<QPointF>& points) {
    d->driver->setLawPoints(points);
}
double FaderWidget::ceiling() const {
    return d->driver->ceiling();
}
void FaderWidget::setCeiling(double ceiling) {
    d->driver->setCeiling(ceiling);
}
void FaderWidget::resetCeiling() {
    d->driver->resetCeiling();
}
bool FaderWidget::isPressed() const {
    return d->driver->isPressed();
}
Qt::Orientation FaderWidget::orientation() const {
    return d->orientation;
}
void FaderWidget::setOrientation(Qt::Orientation orientation) {
    if (orientation == d->orientation) return;
    d->orientation = orientation;
    // A held press was measured along the old axis, so it ends before the driver gets the new
    // geometry.
    d->driver->cancel();
    resizeEvent(nullptr);
    // sizeHint has changed sides, from 49 by 249 to 249 by 49 or back, and a layout asks again
    // only when told.
    updateGeometry();
    update();
    Q_EMIT orientationChanged();
}
int FaderWidget::handleLength() const {
    return d->handleLength;
}
void FaderWidget::setHandleLength(int pixels) {
    // Refused with a warning and not clamped: setting 0 on a handle of 15 leaves it at 15 and
    // sends no signal.
    if (pixels < 1) {
        qWarning("FaderWidget: handleLength must be at least 1 pixel; it stays %d",
                 d->handleLength);
        return;
    }
    if (pixels == d->handleLength) return;
    d->handleLength = pixels;
    resizeEvent(nullptr);
    update();
    Q_EMIT handleLengthChanged();
}
FaderProfile* FaderWidget::profile() const {
    return d->driver->profile();
}
int FaderWidget::tickInterval() const {
    return d->driver->tickInterval();
}
void FaderWidget::setTickInterval(int milliseconds) {
    d->driver->setTickInterval(milliseconds);
}
bool FaderWidget::isTicking() const {
    return d->driver->isTicking();
}

QSize FaderWidget::sizeHint() const {
    return d->orientation == Qt::Vertical ? QSize(49, 249) : QSize(249, 49);
}

void FaderWidget::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves a fader: a right or middle click is not a hand on it.
    if (event->button() != Qt::LeftButton) return event->ignore();
    // The mouse has the fixed id 0, which the move and the release must repeat.
    d->driver->press(MotionDriver::Input::Mouse, 0, d->along(event->position()));
}

void FaderWidget::mouseMoveEvent(QMouseEvent* event) {
    // Qt keeps sending the pressed widget the moves until the buttons are up: a left press
    // captures, wherever the pointer goes.
    d->driver->drag(MotionDriver::Input::Mouse, 0, d->along(event->position()));
}

void FaderWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go of another button while the left one is held leaves the press going.
    if (event->button() == Qt::LeftButton) d->driver->release(MotionDriver::Input::Mouse, 0);
}

void FaderWidget::keyPressEvent(QKeyEvent* event) {
    // Keys the driver does not take go to QWidget, which ignores them so that they reach the
    // parent.
    if (!d->driver->keyPress(event->key(), event->isAutoRepeat())) QWidget::keyPressEvent(event);
}

void FaderWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!d->driver->keyRelease(event->key(), event->isAutoRepeat()))
        QWidget::keyReleaseEvent(event);
}

void FaderWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The release of a held key will go to the next focus widget, so the hold is ended here; only
    // key input is named.
    d->driver->cancel(MotionDriver::Input::Key);
}

void FaderWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden widget may not get the release that ends a press, so every kind of input is
    // dropped.
    d->driver->cancel();
}

void FaderWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) d->driver->cancel();
    // Right to left turns the travel round without any change of size, so the driver has to be
    // told by hand.
    if (event->type() == QEvent::LayoutDirectionChange) resizeEvent(nullptr);
}

bool FaderWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            // Qt gives each widget the fingers that came down on it; the first of them drives
            // and the others are ignored, even once it has lifted.
            const auto* touch = static_cast<QTouchEvent*>(event);
            MotionDriver* driver = d->driver;
            // A slot may delete the fader on any finger's signal; the rest are then nobody's.
            const QPointer<FaderWidget> alive(this);
            // Each finger is passed with its id, and the driver tells by that which one it
            // follows. Stationary fingers take the last branch, as a drag to where they already
            // are.
            for (const QEventPoint& point : touch->points()) {
                if (!alive) break;
                const double along = d->along(point.position());
                if (point.state() == QEventPoint::Pressed)
                    driver->press(MotionDriver::Input::Finger, point.id(), along);
                else if (point.state() == QEventPoint::Released)
                    driver->release(MotionDriver::Input::Finger, point.id());
                else
                    driver->drag(MotionDriver::Input::Finger, point.id(), along);
            }
            // Accepting the begin event is what makes Qt send the updates and the end. The event
            // is Qt's own, so this holds even if a slot has deleted the fader.
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            d->driver->cancel(MotionDriver::Input::Finger);
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

// Also called with null from within the class to pass on geometry that changed without a resize;
// the base class must not see that null.
void FaderWidget::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    const bool vertical = d->orientation == Qt::Vertical;
    d->driver->setGeometry(vertical ? height() : width(), d->handleLength, d->orientation,
                           layoutDirection() == Qt::RightToLeft);
}

void FaderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The handle is painted after the background so that it lies on top. Its place comes from the
    // same offset and length the driver was given, so picture and pointer agree.
    const MotionDriver& driver = *d->driver;
    PaintFaderBackground(painter, size(), palette(),
                         {to(), from(), driver.ceilingOffset(), d->orientation,
                          layoutDirection() == Qt::RightToLeft});
    PaintFaderHandle(
        painter, DefaultHandleArea(size(), driver.handleOffset(), d->handleLength, d->orientation));
}

}  // namespace fader
