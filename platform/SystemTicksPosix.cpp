#include "SystemTicks.h"

#include <time.h>

std::uint64_t SystemMilliseconds() {
    // Boot time keeps counting through suspend, as a tick counter since system start should.
    timespec Now{};
    clock_gettime(CLOCK_BOOTTIME, &Now);
    return static_cast<std::uint64_t>(Now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(Now.tv_nsec) / 1'000'000u;
}
