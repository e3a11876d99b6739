/*
 * Describes the sound server to the registry as a name and a function that looks at the settings
 * and adds either one factory or nothing. The backend itself is made only when that factory is
 * called with a listener.
 */
#include "PulseRegistration.h"

#include <algorithm>
#include <memory>

#include "PulseBackend.h"

namespace mixer {

BackendKind PulseBackendKind() {
    BackendKind kind;
    kind.name = "pulse";
    kind.makeBackends = [](const Settings& settings, const BackendOptions& options,
                           const BackendKind::Add& add) {
        const bool wanted = settings.channels.empty() ||
                            std::any_of(settings.channels.begin(), settings.channels.end(),
                                        [](const ChannelSettings& channel) {
                                            return channel.kind != ChannelSettings::Kind::Network;
                                        });
        if (!wanted) return;
        // The options are captured by value, so the factory does not depend on the caller's
        // reference staying alive.
        add(
            [options](BackendListener& listener) {
                const bool glib = PulseBackend::LoopRuns(options.iterateEventLoopOnce);
                return std::make_unique<PulseBackend>(
                    listener, options.server,
                    glib ? PulseBackend::Loop::Runs : PulseBackend::Loop::Absent);
            },
            {});
    };
    return kind;
}

}  // namespace mixer
