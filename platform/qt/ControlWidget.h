#pragma once

#include <QWidget>

class TWidgetControl;

// The widget of a windowed control: paints the control's colour, then each lightweight child in
// creation order, clipped to the child's rectangle, and hands pointer events to its window's
// router. It only keeps the control it is made for, which may not be built yet.
class ControlWidget final : public QWidget {
  public:
    explicit ControlWidget(TWidgetControl& Owner);

  protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

  private:
    TWidgetControl& FOwner;
};
