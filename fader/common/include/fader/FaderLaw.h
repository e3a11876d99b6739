#pragma once

#include <QObject>

#include "fader/common_export.h"

namespace fader {

// The laws a fader's travel follows: one enum for the widget, the Quick fader and the motion
// they share.
namespace FaderLaw {
Q_NAMESPACE_EXPORT(FADER_COMMON_EXPORT)

// Linear: straight from `from` to `to`. MixingDesk: -inf at the bottom, 0 dB at three
// quarters, +10 dB at the top. Custom: the table given as lawPoints.
enum Kind { Linear, MixingDesk, Custom };
Q_ENUM_NS(Kind)

}  // namespace FaderLaw

}  // namespace fader
