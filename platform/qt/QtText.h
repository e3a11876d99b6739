#pragma once

#include <QString>
#include <string>

#include "TCanvas.h"

// Text as Qt lays it out: line breaks as LF, and the flags for drawing and measuring it alike.
QString ToDisplayText(const std::string& Text);
int TextFlags(TTextWrap Wrap);
