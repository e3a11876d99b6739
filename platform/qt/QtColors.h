#pragma once

#include <QColor>
#include <QPalette>

#include "TColor.h"

// System colours are looked up in the palette; every other colour is taken as it is.
QColor ToQColor(TColor Color, const QPalette& Palette);
TColor FromQColor(const QColor& Color);
