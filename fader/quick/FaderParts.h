#pragma once

#include <QQmlProperty>
#include <QQuickPaintedItem>
#include <functional>

#include "FaderPicture.h"

namespace fader {

// The default background of the Qt Quick fader: the example's frame, track and marks.
class FaderBackground final : public QQuickPaintedItem {
    Q_OBJECT

  public:
    explicit FaderBackground(QQuickItem* parent = nullptr);

    void setMarks(const FaderMarks& marks);
    void paint(QPainter* painter) override;

  private:
    FaderMarks m_marks{0, -72, {}};
};

// The default handle: the example's red-outlined yellow bar.
class FaderHandle final : public QQuickPaintedItem {
    Q_OBJECT

  public:
    explicit FaderHandle(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

// A property of QML's that an item follows, an attached one such as LayoutMirroring.enabled
// included: read when asked, Changed called whenever it signals a change.
class PropertyWatch final : public QObject {
    Q_OBJECT

  public:
    PropertyWatch(QQmlProperty property, std::function<void()> changed, QObject* parent);

    QVariant read() const { return m_property.read(); }

  private Q_SLOTS:
    void notified();

  private:
    QQmlProperty m_property;
    std::function<void()> m_changed;
};

}  // namespace fader
