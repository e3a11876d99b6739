#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

namespace mixer {

// A strip's fader background: its panel, the groove the handle runs in, the ceiling's line,
// and the keyboard's focus ring. One picture, kept until one of these changes, so that a frame
// repaints only where a handle or a meter moved: a layer of items would be drawn again whole
// every frame by the software renderer, and items of their own would be filled again shape by
// shape wherever a handle passes.
class StripGroove : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The ceiling line's top, from the item's top.
    Q_PROPERTY(double ceilingY READ ceilingY WRITE setCeilingY NOTIFY ceilingYChanged FINAL)
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY focusedChanged FINAL)
    // What it stands on, which its rounded corners show.
    Q_PROPERTY(QColor surround READ surround WRITE setSurround NOTIFY surroundChanged FINAL)

  public:
    explicit StripGroove(QQuickItem* parent = nullptr);

    double ceilingY() const { return m_ceilingY; }
    void setCeilingY(double y);
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    QColor surround() const { return m_surround; }
    void setSurround(const QColor& colour);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void ceilingYChanged();
    void focusedChanged();
    void surroundChanged();

  private:
    double m_ceilingY = 0;
    bool m_focused = false;
    QColor m_surround = Qt::black;
};

}  // namespace mixer
