#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>

namespace fader {

// Not final: QML derives from the types it creates.
// The default background of the Qt Quick fader: the example's frame, track and marks.
class FaderBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY marksChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY marksChanged)

  public:
    explicit FaderBackground(QQuickItem* parent = nullptr);

    double from() const { return m_from; }
    void setFrom(double from);
    double to() const { return m_to; }
    void setTo(double to);

    void paint(QPainter* painter) override;

  signals:
    void marksChanged();

  private:
    double m_from = 0;
    double m_to = -72;
};

// The default handle: the example's red-outlined yellow bar.
class FaderHandle : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

  public:
    explicit FaderHandle(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

}  // namespace fader
