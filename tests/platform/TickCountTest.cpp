#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "SystemTicks.h"
#include "TickCount.h"

namespace {

TEST(TickCount, InjectedSourceReplacesTheSystemClockUntilCleared) {
    SetTickCountSource([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);

    SetTickCountSource({});
    // Wrapping difference, so the check holds even if the counter wraps in between.
    const std::uint32_t Difference =
        GetTickCount() - static_cast<std::uint32_t>(SystemMilliseconds());
    EXPECT_TRUE(Difference <= 1000u || Difference >= 0u - 1000u) << Difference;
}

TEST(TickCount, TheSystemsCountKeepsRealTime) {
    using Clock = std::chrono::steady_clock;
    const auto Milliseconds = [](Clock::duration Span) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Span).count();
    };
    // The count between two steady readings that enclose it and two that it encloses, within
    // the count's own step: Windows' tick moves in steps of up to 16 ms.
    constexpr long long Step = 17;
    const Clock::time_point Outside = Clock::now();
    const std::uint64_t Before = SystemMilliseconds();
    const Clock::time_point Inside = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const Clock::time_point InsideEnd = Clock::now();
    const std::uint64_t After = SystemMilliseconds();
    const Clock::time_point OutsideEnd = Clock::now();
    const auto Counted = static_cast<long long>(After - Before);
    EXPECT_GE(Counted, Milliseconds(InsideEnd - Inside) - Step);
    EXPECT_LE(Counted, Milliseconds(OutsideEnd - Outside) + Step);
}

}  // namespace
