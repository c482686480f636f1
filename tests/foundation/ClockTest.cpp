#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Tests install manual clocks, so only this one sees the system's clock run.
// However long the machine keeps the test waiting, the clock's count lies within the
// time measured about it.
TEST(Clock, SystemClockCountsMilliseconds) {
    const auto outerStart = std::chrono::steady_clock::now();
    const long long before = Clock::Get().Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long long elapsed = Clock::Get().Now() - before;
    const auto outer = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - outerStart);
    EXPECT_GE(elapsed, 50);
    EXPECT_LE(elapsed, outer.count() + 1) << "microseconds or finer";
}
