#pragma once

// The QML names of the window's C++ types: the strips the program makes and hands the window,
// and a strip's profile.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "StripModel.h"
#include "StripProfile.h"

namespace mixer {

struct StripsForeign {
    Q_GADGET
    QML_FOREIGN(mixer::StripModel)
    QML_NAMED_ELEMENT(Strips)
    QML_UNCREATABLE("The program makes the strips and gives them to the window.")
};

struct StripProfileForeign {
    Q_GADGET
    QML_FOREIGN(mixer::StripProfile)
    QML_VALUE_TYPE(stripProfile)
};

}  // namespace mixer
