#pragma once

#include <QtQml/qqmlregistration.h>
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

  public:
    explicit StripGroove(QQuickItem* parent = nullptr);

    double ceilingY() const { return m_ceilingY; }
    void setCeilingY(double y);
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void ceilingYChanged();
    void focusedChanged();

  private:
    double m_ceilingY = 0;
    bool m_focused = false;
};

}  // namespace mixer
