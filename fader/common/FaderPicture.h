#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>
#include <optional>

#include "fader/common_export.h"

namespace fader {

// What the example's picture of a fader shows beside the handle.
struct FaderMarks {
    double top;     // the loudest level, written at the louder end
    double bottom;  // the quietest, at the other end
    // Where the handle would stand at the ceiling, in pixels from the top or the left, when the
    // ceiling is below the top.
    std::optional<double> ceilingOffset;
    Qt::Orientation orientation = Qt::Vertical;
    bool mirrored = false;  // horizontal with louder on the left
};

// A level as the marks write it: "-72", "+10", "-∞".
FADER_COMMON_EXPORT QString LevelText(double level);

// Exported for the two control libraries only, as the driver is.
// The example's picture of a fader, in filled areas so that every line keeps a device pixel on
// a screen scaled by a fraction. The background: a grey frame around the face, a thin grey
// track, the ends' levels as marks in the painter's font, the ceiling as a red line across the
// track. The handle: red-outlined yellow, filling Area.
FADER_COMMON_EXPORT void PaintFaderBackground(QPainter& Painter, const QSize& Size,
                                              const QPalette& Palette, const FaderMarks& Marks);
FADER_COMMON_EXPORT void PaintFaderHandle(QPainter& Painter, const QRect& Area);
// A size from Qt Quick in whole pixels, any double taken: NaN as 0, beyond what a picture can
// hold as the most it can.
FADER_COMMON_EXPORT QSize WholePixels(const QSizeF& Size);
// Where the default handle of a fader of Size stands at Offset pixels along its travel.
FADER_COMMON_EXPORT QRect DefaultHandleArea(const QSize& Size, double Offset, int HandleLength,
                                            Qt::Orientation Orientation);

}  // namespace fader
