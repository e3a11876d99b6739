/*
 * Gives assistive technology a live view of the indicator item. The first item built registers a
 * factory with Qt; when an item's interface is asked for, the factory wraps the item in an object
 * that keeps no copy of its state but reads name, value and range from it at each query. Changes
 * travel the other way through setValue, which stores the rounded level, signals it and then tells
 * assistive technology.
 */
#include "LevelIndicator.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace mixer {

namespace {

class LevelIndicatorAccessible final : public QAccessibleObject, public QAccessibleValueInterface {
  public:
    explicit LevelIndicatorAccessible(LevelIndicator* indicator) : QAccessibleObject(indicator) {}

    LevelIndicator* indicator() const { return static_cast<LevelIndicator*>(object()); }
    // Qt reaches the numbers only through this cast: without it a reader would get the role and
    // the text but no value or range.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }
    QWindow* window() const override { return indicator()->window(); }
    QAccessibleInterface* parent() const override {
        // Not every item has an accessible interface, so the nearest ancestor that has one is the
        // parent; failing that, the window.
        for (QQuickItem* item = indicator()->parentItem(); item; item = item->parentItem())
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(item))
                return found;
        return QAccessible::queryAccessibleInterface(indicator()->window());
    }
    // A leaf: the items inside that draw the level are not offered to a reader.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !indicator()->isVisible();
        return state;
    }
    QRect rect() const override {
        const QQuickWindow* shown = indicator()->window();
        if (!shown) return {};
        const QRectF scene = indicator()->mapRectToScene(indicator()->boundingRect());
        return {shown->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return indicator()->name();
        if (kind == QAccessible::Value)
            return QString::number(indicator()->value(), 'f', 1) + QStringLiteral(" dBFS");
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QVariant currentValue() const override { return indicator()->value(); }
    void setCurrentValue(const QVariant&) override {}  // read-only: it shows, it takes nothing
    QVariant maximumValue() const override { return indicator()->to(); }
    QVariant minimumValue() const override { return indicator()->from(); }
    // The step that setValue rounds to.
    QVariant minimumStepSize() const override { return 0.1; }
};

// Qt tries the object's class name and then those of its bases, so a type derived in QML still
// matches here. Null lets Qt go on looking; an interface returned belongs to Qt's cache.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String("mixer::LevelIndicator")) return nullptr;
    auto* indicator = qobject_cast<LevelIndicator*>(object);
    return indicator ? new LevelIndicatorAccessible(indicator) : nullptr;
}

}  // namespace

LevelIndicator::LevelIndicator(QQuickItem* parent) : QQuickItem(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
}

void LevelIndicator::setValue(double value) {
    // To 0.1 dB, and never below the bottom: silence is the bottom.
    const double shown = std::isnan(value) ? m_from : std::round(std::max(value, m_from) * 10) / 10;
    // Compared after rounding: -12.34 and then -12.31 both give -12.3, so the second neither
    // signals nor reaches a reader.
    if (shown == m_value) return;
    m_value = shown;
    Q_EMIT valueChanged();
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace mixer
