#pragma once

#include <QFont>

#include "TFont.h"

// Qt's font for ours, sized in pixels.
QFont ToQFont(const TFont& Font);
