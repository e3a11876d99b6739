#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QString>

namespace mixer {

// An item that assistive technology reads as a level indicator: a progress bar of AT-SPI's
// kind, read-only, named by `name`, its value `value` between `from` and `to`. It draws
// nothing itself: its children do.
class LevelIndicator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double from MEMBER m_from CONSTANT FINAL)
    Q_PROPERTY(double to MEMBER m_to CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged FINAL)

  public:
    explicit LevelIndicator(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double from() const { return m_from; }
    double to() const { return m_to; }
    QString name() const { return m_name; }

  Q_SIGNALS:
    void valueChanged();
    void nameChanged();

  private:
    double m_value = 0;
    double m_from = -90;
    double m_to = 0;
    QString m_name;
};

}  // namespace mixer
