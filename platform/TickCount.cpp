#include "TickCount.h"

#include <time.h>

#include <utility>

namespace {

std::function<std::uint32_t()>& InjectedSource() {
    static std::function<std::uint32_t()> Source;
    return Source;
}

std::uint32_t SystemTickCount() {
    // Boot time keeps counting through suspend, as a tick counter since system start should.
    timespec Now{};
    clock_gettime(CLOCK_BOOTTIME, &Now);
    const auto Milliseconds = static_cast<std::uint64_t>(Now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(Now.tv_nsec) / 1'000'000u;
    return static_cast<std::uint32_t>(Milliseconds);
}

}  // namespace

std::uint32_t GetTickCount() {
    const auto& Source = InjectedSource();
    return Source ? Source() : SystemTickCount();
}

void SetTickCountSource(std::function<std::uint32_t()> Source) {
    InjectedSource() = std::move(Source);
}
