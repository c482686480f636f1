#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Tests install manual clocks, so only this one sees the system's clock run.
TEST(Clock, SystemClockCountsMilliseconds) {
    const long long before = Clock::Get().Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long long elapsed = Clock::Get().Now() - before;
    EXPECT_GE(elapsed, 50);
    EXPECT_LT(elapsed, 5000) << "microseconds or finer";
}
