#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>
#include <array>

namespace mixer {

// A peak meter as one picture, on a dBFS scale from -60 to 0 marked at -40, -20 and -6: the
// peak shown, the peak held, and the clip mark at the top. One item, not one a part: every
// item in the window costs the software renderer its walk each frame, and the meters make a
// frame many times a second.
class PeakMeterPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double peak READ peak WRITE setPeak NOTIFY peakChanged FINAL)
    Q_PROPERTY(double held READ held WRITE setHeld NOTIFY heldChanged FINAL)
    Q_PROPERTY(bool clipped READ isClipped WRITE setClipped NOTIFY clippedChanged FINAL)
    // The clip mark's height, at the top.
    Q_PROPERTY(double clipHeight READ clipHeight CONSTANT FINAL)

  public:
    explicit PeakMeterPicture(QQuickItem* parent = nullptr);

    double peak() const { return m_peak; }
    void setPeak(double dbfs);
    double held() const { return m_held; }
    void setHeld(double dbfs);
    bool isClipped() const { return m_clipped; }
    void setClipped(bool clipped);
    static constexpr double clipHeight() { return 6; }

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void peakChanged();
    void heldChanged();
    void clippedChanged();

  private:
    // How far up from the bottom a level stands.
    double heightOf(double dbfs) const;
    // The parts that do not move, drawn once for the size: a peak's bar is a piece of one.
    void drawParts(QSize size, qreal ratio);

    QImage m_scale;                // the meter's ground and marks
    std::array<QImage, 2> m_bars;  // a bar over the whole travel, as quiet and as loud
    std::array<QImage, 2> m_clip;  // the clip mark, unlit and lit

    double m_peak = -90;
    double m_held = -90;
    bool m_clipped = false;
};

}  // namespace mixer
