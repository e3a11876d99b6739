/*
 * Fills in the backend kind for OSC; its makeBackends matches network channels to devices by name
 * and adds a factory for each device that has at least one.
 */
#include "OscRegistration.h"

#include <memory>

#include "OscBackend.h"
#include "OscSettings.h"

namespace mixer {

BackendKind OscBackendKind() {
    BackendKind kind;
    kind.name = "osc";
    kind.tables = {OscDeviceTable()};
    kind.makeBackends = [](const Settings& settings, const BackendOptions& options,
                           const BackendKind::Add& add) {
        for (const DeviceSettings& device : OscDevices(settings)) {
            std::vector<int> numbers;
            for (const ChannelSettings& channel : settings.channels)
                if (channel.kind == ChannelSettings::Kind::Network && channel.target == device.name)
                    numbers.push_back(channel.strip);
            if (numbers.empty()) continue;
            // The factory captures copies, so it does not depend on this loop's variables or the
            // settings when it runs.
            add(
                [device, numbers, log = options.log](BackendListener& listener) {
                    return std::make_unique<OscBackend>(device, numbers, listener, log);
                },
                device.name);
        }
    };
    return kind;
}

}  // namespace mixer
