#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace fader {

// The example's picture of a fader, in filled areas so that every line keeps a device pixel on
// a screen scaled by a fraction. The background: a grey frame around the face, a thin grey
// track, the top and bottom levels as marks in the painter's font. The handle: red-outlined
// yellow, filling Area.
void PaintFaderBackground(QPainter& Painter, const QSize& Size, const QPalette& Palette,
                          double From, double To);
void PaintFaderHandle(QPainter& Painter, const QRect& Area);

}  // namespace fader
