/*
 * Picks the wire scheme from the device's settings; only the template scheme is built from their
 * contents.
 */
#include "AddressScheme.h"

#include "StripScheme.h"
#include "TemplateScheme.h"

namespace mixer::osc {

std::unique_ptr<AddressScheme> MakeScheme(const DeviceSettings& device) {
    if (device.scheme == DeviceSettings::Scheme::Strip) return std::make_unique<StripScheme>();
    return std::make_unique<TemplateScheme>(device);
}

}  // namespace mixer::osc
