/*
 * Joins a Qt Quick item to a MotionDriver: the driver answers for the level, range, law, ceiling
 * and motion, while the item keeps its orientation, its two parts and a watch on mirroring.
 * Pointer events are reduced to one coordinate along the travel and handed to the driver; its
 * signals come back, place the parts and go out as the item's own. The driver works from lengths
 * it is told, so a change of size, handle, orientation or mirroring calls takeGeometry first and
 * placeParts after it. In QML, classBegin and componentComplete bracket the property assignments
 * with the driver's deferral.
 */
#include "fader/FaderItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "FaderParts.h"
#include "MotionDriver.h"

namespace fader {

class FaderItemPrivate {
  public:
    // AccessibleFor looks for the driver among the fader's direct children, so it must stay one of
    // them.
    explicit FaderItemPrivate(FaderItem* fader) : q(fader), driver(new MotionDriver(fader)) {}

    // Right to left where LayoutMirroring says so for the fader, its own or inherited from a
    // parent; outside QML, where the application's layout direction is.
    bool mirrored() const {
        // Mirroring swaps left and right only, so an upright fader is not mirrored whatever the
        // layout says.
        if (orientation != Qt::Horizontal) return false;
        if (mirroring) return mirroring->read().toBool();
        return QGuiApplication::layoutDirection() == Qt::RightToLeft;
    }
    void watchMirroring() {
        QQmlContext* context = qmlContext(q);
        // A fader made outside QML has no context: mirroring stays null and mirrored() falls back
        // to the application's direction.
        if (!context) return;
        QQmlProperty enabled(q, QStringLiteral("LayoutMirroring.enabled"), context);
        if (!enabled.isValid()) return;
        mirroring = new PropertyWatch(
            enabled,
            [this] {
                // The driver has to know the new direction before placeParts asks it for offsets.
                // A flip turns visualPosition even where position stays, so that is told here too.
                takeGeometry();
                placeParts();
                tellVisualPosition();
            },
            q);
    }
    // The raw coordinate, not turned round for a mirrored fader: the driver learns of mirroring
    // through setGeometry.
    double along(const QPointF& point) const {
        return orientation == Qt::Vertical ? point.y() : point.x();
    }
    // Without a handle the length is 0, so the driver is given the item's whole length and nothing
    // to subtract.
    double handleLength() const {
        if (!handle) return 0;
        return orientation == Qt::Vertical ? handle->height() : handle->width();
    }
    // An upright fader of 49 by 249 with a handle 34 wide and 15 high gives the driver 249 and 15;
    // lying down, the widths are passed instead.
    void takeGeometry() {
        const double length = orientation == Qt::Vertical ? q->height() : q->width();
        driver->setGeometry(length, handleLength(), orientation, mirrored());
    }
    void placeParts();
    // Screen coordinates grow downward and rightward, while an upright fader is loudest at the
    // top. Position 0.25 is thus 0.75 upright or mirrored, and 0.25 on a horizontal fader running
    // left to right.
    double visualPosition() const {
        const bool reversed = orientation == Qt::Vertical || mirrored();
        return reversed ? 1 - driver->position() : driver->position();
    }
    void tellVisualPosition() {
        if (std::exchange(toldVisualPosition, visualPosition()) != toldVisualPosition)
            Q_EMIT q->visualPositionChanged();
    }
    // Takes Replacement in place of Part: a default part of ours goes, an item of the user's is
    // only hidden and let go.
    void replacePart(QPointer<QQuickItem>& Part, QQuickItem* Replacement);

    FaderItem* q;
    MotionDriver* driver;
    Qt::Orientation orientation = Qt::Vertical;
    // QPointer, because a skin's item can be destroyed by its owner at any time; the pointer then
    // reads null, which every use tests for.
    QPointer<QQuickItem> background, handle;
    // These mark which parts the fader made itself: replacePart compares against them to choose
    // between deleting a part and letting it go.
    QPointer<FaderBackground> defaultBackground;
    QPointer<FaderHandle> defaultHandle;
    PropertyWatch* mirroring = nullptr;
    double toldVisualPosition = 1;  // upright at the quietest
    // Kept so that setHandle can drop the old watch before it watches another handle, or the same
    // handle's other side.
    QMetaObject::Connection handleLengthWatch;
};

// The offsets come from the driver, so after a change of geometry takeGeometry must have run
// first, or the handle lands where the old size put it.
void FaderItemPrivate::placeParts() {
    if (background) {
        background->setPosition({0, 0});
        background->setSize(q->size());
    }
    if (defaultBackground)
        defaultBackground->setMarks(
            FaderMarks{q->to(), q->from(), driver->ceilingOffset(), orientation, mirrored()});
    if (defaultHandle) {
        // Only the size and the place across the travel are taken from this area, hence the offset
        // 0; the place along the travel is set below. Where the new size changes the watched side,
        // setHandle's watch runs takeGeometry and placeParts again, and that run ends because it
        // sets the same size.
        const QRect area = DefaultHandleArea(WholePixels(q->size()), 0, 15, orientation);
        defaultHandle->setSize(area.size());
        if (orientation == Qt::Vertical)
            defaultHandle->setX(area.x());
        else
            defaultHandle->setY(area.y());
    }
    // Just the coordinate along the travel is set, so a skin's handle keeps the place across it
    // that the skin chose.
    if (handle) {
        if (orientation == Qt::Vertical)
            handle->setY(driver->handleOffset());
        else
            handle->setX(driver->handleOffset());
    }
}

void FaderItemPrivate::replacePart(QPointer<QQuickItem>& Part, QQuickItem* Replacement) {
    if (Part) {
        // Part is not null here, so a default pointer that is already null cannot match it.
        // deleteLater leaves the old part alive until the event loop runs, as a call of its own
        // may still be on the stack.
        if (Part == defaultBackground || Part == defaultHandle) {
            Part->deleteLater();
        } else {
            Part->setVisible(false);
            Part->setParentItem(nullptr);
        }
    }
    Part = Replacement;
    // A null Replacement is allowed and leaves the fader without that part. setParentItem sets the
    // visual parent only and does not make the fader the item's owner.
    if (Part) {
        Part->setParentItem(q);
        Part->setVisible(true);
    }
}

namespace {

// What assistive technology hears of a Quick fader: a slider named by its Accessible.name,
// with its level, which it may ask to travel under the same rules as a hand.
class FaderItemAccessible final : public QAccessibleObject,
                                  public QAccessibleValueInterface,
                                  public QAccessibleActionInterface {
  public:
    FaderItemAccessible(FaderItem* fader, MotionDriver& driver)
        : QAccessibleObject(fader), m_driver(driver) {}

    FaderItem* fader() const { return static_cast<FaderItem*>(object()); }
    // Each cast moves the pointer to the right base subobject before it becomes a void*; returning
    // plain this would give the caller the wrong address.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }
    QWindow* window() const override { return fader()->window(); }
    // Climbs to the nearest visual ancestor that has an accessible interface, passing over plain
    // layout items, and ends at the window if there is none.
    QAccessibleInterface* parent() const override {
        for (QQuickItem* item = fader()->parentItem(); item; item = item->parentItem())
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(item))
                return found;
        return QAccessible::queryAccessibleInterface(fader()->window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        // Active focus, because an item inside a focus scope can have focus without being the one
        // that receives keys.
        state.focused = fader()->hasActiveFocus();
        state.disabled = !fader()->isEnabled();
        state.invisible = !fader()->isVisible();
        state.pressed = fader()->isPressed();
        return state;
    }
    QRect rect() const override {
        const QQuickWindow* shown = fader()->window();
        if (!shown) return {};
        // The bounding rectangle in the scene, so scaling or rotation by the fader or its
        // ancestors is counted in.
        const QRectF scene = fader()->mapRectToScene(fader()->boundingRect());
        const QPointF corner = shown->mapToGlobal(scene.topLeft());
        // Converting a double outside int's range is undefined, so values are held to plus or
        // minus 1e9, which an int can take. NaN is caught first, since clamp would return it
        // unchanged. 12.7 becomes 12.
        const auto whole = [](double along) {
            return std::isnan(along) ? 0 : static_cast<int>(std::clamp(along, -1e9, 1e9));
        };
        return {QPoint(whole(corner.x()), whole(corner.y())), WholePixels(scene.size())};
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return LevelText(m_driver.value());
        if (kind != QAccessible::Name) return {};
        // The name the QML gave in Accessible.name, read from Qt Quick's attached object.
        for (const QObject* child : fader()->children())
            if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
                if (const QString name = child->property("name").toString(); !name.isEmpty())
                    return name;
        // Reached when there is no attached object or its name is empty, so the slider is not
        // announced without a name.
        return QStringLiteral("Volume");
    }
    void setText(QAccessible::Text, const QString&) override {}

    QVariant currentValue() const override { return m_driver.value(); }
    void setCurrentValue(const QVariant& value) override { m_driver.seekValue(value.toDouble()); }
    QVariant maximumValue() const override { return m_driver.to(); }
    QVariant minimumValue() const override { return m_driver.from(); }
    QVariant minimumStepSize() const override { return 0; }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    // A name that is neither of the two does nothing.
    void doAction(const QString& name) override {
        if (name == increaseAction()) m_driver.stepBy(1);
        if (name == decreaseAction()) m_driver.stepBy(-1);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    MotionDriver& m_driver;
};

// Qt asks factories for each class name up the object's meta-object chain, so a QML type derived
// from FaderItem is met here under this name. Null tells Qt to look elsewhere, and is also the
// answer when no driver is found.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String("fader::FaderItem")) return nullptr;
    auto* fader = qobject_cast<FaderItem*>(object);
    auto* driver =
        fader ? fader->findChild<MotionDriver*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return driver ? new FaderItemAccessible(fader, *driver) : nullptr;
}

}  // namespace

FaderItem::FaderItem(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<FaderItemPrivate>(this)) {
    // A static local is initialised once per process, so the factory is installed with the first
    // fader and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
    setAcceptedMouseButtons(Qt::LeftButton);
    // Without this touchEvent is not called, and a finger would reach the fader only as a mouse
    // event made from the touch.
    setAcceptTouchEvents(true);
    setActiveFocusOnTab(true);
    setImplicitSize(49, 249);
    MotionDriver* driver = d->driver;
    // The parts are placed before the signal, so a handler that looks at the handle finds it at
    // the new position.
    connect(driver, &MotionDriver::positionChanged, this, [this] {
        d->placeParts();
        Q_EMIT positionChanged();
        d->tellVisualPosition();
    });
    connect(driver, &MotionDriver::valueChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
        Q_EMIT valueChanged();
    });
    // One lambda serves three signals by taking member pointers. The inner lambda copies
    // forwarded, since the parameter is gone by the time the driver signals. The range and the
    // ceiling are drawn as marks, hence the placing before the signal.
    const auto placeAndForward = [this, driver](void (MotionDriver::*told)(),
                                                void (FaderItem::*forwarded)()) {
        connect(driver, told, this, [this, forwarded] {
            d->placeParts();
            Q_EMIT(this->*forwarded)();
        });
    };
    placeAndForward(&MotionDriver::fromChanged, &FaderItem::fromChanged);
    placeAndForward(&MotionDriver::toChanged, &FaderItem::toChanged);
    placeAndForward(&MotionDriver::ceilingChanged, &FaderItem::ceilingChanged);
    connect(driver, &MotionDriver::moved, this, &FaderItem::moved);
    connect(driver, &MotionDriver::lawChanged, this, &FaderItem::lawChanged);
    connect(driver, &MotionDriver::lawPointsChanged, this, &FaderItem::lawPointsChanged);
    connect(driver, &MotionDriver::pressedChanged, this, &FaderItem::pressedChanged);
    connect(driver, &MotionDriver::tickIntervalChanged, this, &FaderItem::tickIntervalChanged);
}

// Defined here because unique_ptr needs the complete FaderItemPrivate to delete it, and the header
// only declares that class.
FaderItem::~FaderItem() = default;

double FaderItem::value() const {
    return d->driver->value();
}
void FaderItem::setValue(double value) {
    d->driver->setValue(value);
}
double FaderItem::position() const {
    return d->driver->position();
}
double FaderItem::visualPosition() const {
    return d->visualPosition();
}
double FaderItem::valueAt(double position) const {
    return d->driver->valueAt(position);
}
double FaderItem::positionAt(double value) const {
    return d->driver->positionAt(value);
}
double FaderItem::from() const {
    return d->driver->from();
}
// The driver takes both ends together, so the other end is passed on as it stands. From -72 to 0,
// setFrom(-60) hands over -60 and 0.
void FaderItem::setFrom(double from) {
    d->driver->setRange(from, to());
}
double FaderItem::to() const {
    return d->driver->to();
}
void FaderItem::setTo(double to) {
    d->driver->setRange(from(), to);
}
FaderItem::Law FaderItem::law() const {
    return d->driver->lawKind();
}
void FaderItem::setLaw(Law law) {
    d->driver->setLawKind(law);
}
QList<QPointF> FaderItem::lawPoints() const {
    return d->driver->lawPoints();
}
void FaderItem::setLawPoints(const QList<QPointF>& points) {
    d->driver->setLawPoints(points);
}
double FaderItem::ceiling() const {
    return d->driver->ceiling();
}
void FaderItem::setCeiling(double ceiling) {
    d->driver->setCeiling(ceiling);
}
void FaderItem::resetCeiling() {
    d->driver->resetCeiling();
}
bool FaderItem::isPressed() const {
    return d->driver->isPressed();
}
Qt::Orientation FaderItem::orientation() const {
    return d->orientation;
}
void FaderItem::setOrientation(Qt::Orientation orientation) {
    if (orientation == d->orientation) return;
    d->orientation = orientation;
    // A press still held was measured along the old axis, and its next coordinate would be on the
    // other one, so it is ended first.
    d->driver->cancel();
    // Both arguments are read before the call, so the sides swap: 49 by 249 becomes 249 by 49.
    setImplicitSize(implicitHeight(), implicitWidth());
    setHandle(handle());  // to watch the handle's other side
    d->takeGeometry();
    d->placeParts();
    Q_EMIT orientationChanged();
    // The turn alone can change visualPosition: at position 0.25 it goes from 0.75 upright to 0.25
    // lying unmirrored.
    d->tellVisualPosition();
}
FaderProfile* FaderItem::profile() const {
    return d->driver->profile();
}
int FaderItem::tickInterval() const {
    return d->driver->tickInterval();
}
void FaderItem::setTickInterval(int milliseconds) {
    d->driver->setTickInterval(milliseconds);
}
bool FaderItem::isTicking() const {
    return d->driver->isTicking();
}

QQuickItem* FaderItem::background() const {
    return d->background;
}

void FaderItem::setBackground(QQuickItem* background) {
    if (d->background == background) return;
    d->replacePart(d->background, background);
    // A negative z keeps the background beneath the handle, whichever of the two was assigned
    // first.
    if (d->background) d->background->setZ(-1);
    d->placeParts();
    Q_EMIT backgroundChanged();
}

QQuickItem* FaderItem::handle() const {
    return d->handle;
}

// Unlike setBackground this does not return early for the same handle, because setOrientation
// passes the current one to renew the watch. Only the replacement and the signal depend on a real
// change.
void FaderItem::setHandle(QQuickItem* handle) {
    const bool changed = d->handle != handle;
    if (changed) d->replacePart(d->handle, handle);
    disconnect(d->handleLengthWatch);
    if (d->handle) {
        const auto lengthChanged = [this] {
            d->takeGeometry();
            d->placeParts();
        };
        // Only the side along the travel is watched, as the driver is told nothing of the other.
        d->handleLengthWatch =
            d->orientation == Qt::Vertical
                ? connect(d->handle, &QQuickItem::heightChanged, this, lengthChanged)
                : connect(d->handle, &QQuickItem::widthChanged, this, lengthChanged);
    }
    d->takeGeometry();
    d->placeParts();
    if (changed) Q_EMIT handleChanged();
}

// The QML engine calls this before it assigns properties, and componentComplete after, so the two
// deferral calls pair up. A fader made directly in C++ gets neither call, and so no default parts.
void FaderItem::classBegin() {
    QQuickItem::classBegin();
    d->driver->beginDeferral();
}

void FaderItem::componentComplete() {
    QQuickItem::componentComplete();
    // The example's parts, only for what the skin left unassigned.
    if (!d->background) {
        // Stored before setBackground, so that the placeParts inside it already gives the new
        // background its marks.
        d->defaultBackground = new FaderBackground(this);
        setBackground(d->defaultBackground);
    }
    if (!d->handle) {
        d->defaultHandle = new FaderHandle(this);
        // Sized before setHandle, which reads the handle's length at once: 15 upright, where an
        // unsized item would give 0.
        d->defaultHandle->setSize({34, 15});
        setHandle(d->defaultHandle);
    }
    d->watchMirroring();
    d->driver->endDeferral();
    // Repeated after the parts are made, because mirrored() may answer differently now that the
    // watch exists.
    d->takeGeometry();
    d->placeParts();
}

void FaderItem::mousePressEvent(QMouseEvent* event) {
    forceActiveFocus(Qt::MouseFocusReason);
    // A press held on the fader keeps it, inside a Flickable too.
    setKeepMouseGrab(true);
    // The mouse has the fixed id 0, and the move and release handlers must pass the same one.
    d->driver->press(MotionDriver::Input::Mouse, 0, d->along(event->position()));
    event->accept();
}

void FaderItem::mouseMoveEvent(QMouseEvent* event) {
    d->driver->drag(MotionDriver::Input::Mouse, 0, d->along(event->position()));
}

void FaderItem::mouseReleaseEvent(QMouseEvent*) {
    // The flag is dropped before the driver is called, so nothing here touches the fader after the
    // driver's signals have run their slots.
    setKeepMouseGrab(false);
    d->driver->release(MotionDriver::Input::Mouse, 0);
}

void FaderItem::mouseUngrabEvent() {
    // Someone else took the pointer: the hand is off the fader.
    setKeepMouseGrab(false);
    d->driver->cancel(MotionDriver::Input::Mouse);
}

void FaderItem::touchEvent(QTouchEvent* event) {
    MotionDriver* driver = d->driver;
    // A cancelled touch ends without releases for its fingers, so the hold is given up here.
    if (event->type() == QEvent::TouchCancel) {
        setKeepTouchGrab(false);
        driver->cancel(MotionDriver::Input::Finger);
        return;
    }
    // The first finger that comes down on the fader drives it, and only that one is taken: the
    // event may hold fingers of other faders too.
    const QPointer<FaderItem> alive(this);
    for (qsizetype index = 0; alive && index < event->pointCount(); ++index) {
        // A reference, since setAccepted has to reach the event's own point and not a copy.
        QEventPoint& point = event->point(index);
        const double along = d->along(point.position());
        bool ours = false;
        if (point.state() == QEventPoint::Pressed && !driver->isPressed() &&
            contains(point.position())) {
            setKeepTouchGrab(true);
            driver->press(MotionDriver::Input::Finger, point.id(), along);
            ours = true;
        } else if (point.state() == QEventPoint::Released) {
            // Read before the release, which may end the press and would make the answer false for
            // the very finger that drove.
            ours = driver->isPressed();
            driver->release(MotionDriver::Input::Finger, point.id());
            // alive is tested first, as slots run by the release may have deleted the fader and
            // its driver. The grab stays while the press goes on, as when another finger lifts.
            if (alive && !driver->isPressed()) setKeepTouchGrab(false);
        } else if (point.state() != QEventPoint::Pressed) {
            // Moved and stationary fingers come here. A further finger's press does not: it
            // matches no branch and stays refused.
            driver->drag(MotionDriver::Input::Finger, point.id(), along);
            ours = driver->isPressed();
        }
        if (alive) point.setAccepted(ours);
    }
}

void FaderItem::touchUngrabEvent() {
    setKeepTouchGrab(false);
    d->driver->cancel(MotionDriver::Input::Finger);
}

void FaderItem::keyPressEvent(QKeyEvent* event) {
    // A key the driver does not take is left unaccepted, so Qt Quick offers it to the parent
    // items.
    event->setAccepted(d->driver->keyPress(event->key(), event->isAutoRepeat()));
}

void FaderItem::keyReleaseEvent(QKeyEvent* event) {
    event->setAccepted(d->driver->keyRelease(event->key(), event->isAutoRepeat()));
}

void FaderItem::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    // The key's release will go to whichever item has focus next, so a held key has to end here.
    // Mouse and finger are not named.
    d->driver->cancel(MotionDriver::Input::Key);
}

void FaderItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    // The kind of change is tested first because data is a union, and boolValue has meaning only
    // for changes that carry a flag. A hidden or disabled fader cannot count on getting the
    // release that would end a press.
    if ((change == ItemEnabledHasChanged || change == ItemVisibleHasChanged) && !data.boolValue)
        d->driver->cancel();
}

// setImplicitSize in the constructor already leads here, so d has to be built before the
// constructor's body runs.
void FaderItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    d->takeGeometry();
    d->placeParts();
}

}  // namespace fader
