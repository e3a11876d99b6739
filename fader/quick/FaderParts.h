#pragma once

#include <QQuickPaintedItem>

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

}  // namespace fader
