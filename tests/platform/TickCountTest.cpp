#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>

#include "TickCount.h"

namespace {

std::uint32_t BootTimeMilliseconds() {
    timespec Now{};
    clock_gettime(CLOCK_BOOTTIME, &Now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(Now.tv_nsec) / 1'000'000u);
}

TEST(TickCount, InjectedSourceReplacesTheSystemClockUntilCleared) {
    SetTickCountSource([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);

    SetTickCountSource({});
    // Wrapping difference, so the check holds even if the counter wraps in between.
    const std::uint32_t Difference = GetTickCount() - BootTimeMilliseconds();
    EXPECT_TRUE(Difference <= 1000u || Difference >= 0u - 1000u) << Difference;
}

}  // namespace
