#pragma once

// The QML names of the module's C++ types, kept out of the installed headers.
#include <QtQml/qqmlregistration.h>

#include "fader/FaderItem.h"
#include "fader/FaderProfile.h"

namespace fader {

struct FaderBaseForeign {
    Q_GADGET
    QML_FOREIGN(fader::FaderItem)
    QML_NAMED_ELEMENT(FaderBase)
    QML_EXTENDED_NAMESPACE(fader::FaderLaw)
};

// The type of the grouped property profile.
struct FaderProfileForeign {
    Q_GADGET
    QML_FOREIGN(fader::FaderProfile)
    QML_ANONYMOUS
};

}  // namespace fader
