/*
 * Reads the tick count from an injected function if one is set, and otherwise from the system's
 * milliseconds cut to 32 bits.
 */
#include "TickCount.h"

#include <utility>

#include "SystemTicks.h"

namespace {

std::function<std::uint32_t()>& InjectedSource() {
    // A local static exists from the first call on, whatever the order of static initialisation.
    static std::function<std::uint32_t()> Source;
    return Source;
}

}  // namespace

std::uint32_t GetTickCount() {
    const auto& Source = InjectedSource();
    return Source ? Source() : static_cast<std::uint32_t>(SystemMilliseconds());
}

void SetTickCountSource(std::function<std::uint32_t()> Source) {
    InjectedSource() = std::move(Source);
}
