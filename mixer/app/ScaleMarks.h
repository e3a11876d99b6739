#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantList>

namespace mixer {

// A fader's scale as one picture: its marks' words, each right-aligned and centred on its
// height, and the ceiling's, in bold red with its tick at the edge. One item, not one a mark,
// so that the software renderer's walk of the window each frame does not grow with them.
class ScaleMarks : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Each a map of "at", the height its words centre on, and "text", its words.
    Q_PROPERTY(QVariantList marks READ marks WRITE setMarks NOTIFY marksChanged FINAL)
    Q_PROPERTY(double ceilingAt READ ceilingAt WRITE setCeilingAt NOTIFY ceilingChanged FINAL)
    // Empty for no ceiling mark.
    Q_PROPERTY(
        QString ceilingText READ ceilingText WRITE setCeilingText NOTIFY ceilingChanged FINAL)
    Q_PROPERTY(int textSize READ textSize WRITE setTextSize NOTIFY textSizeChanged FINAL)

  public:
    explicit ScaleMarks(QQuickItem* parent = nullptr);

    QVariantList marks() const { return m_marks; }
    void setMarks(const QVariantList& marks);
    double ceilingAt() const { return m_ceilingAt; }
    void setCeilingAt(double at);
    QString ceilingText() const { return m_ceilingText; }
    void setCeilingText(const QString& text);
    int textSize() const { return m_textSize; }
    void setTextSize(int pixels);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void marksChanged();
    void ceilingChanged();
    void textSizeChanged();

  private:
    QVariantList m_marks;
    double m_ceilingAt = 0;
    QString m_ceilingText;
    int m_textSize = 12;
};

}  // namespace mixer
