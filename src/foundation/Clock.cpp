#include "foundation/Clock.h"

#include <atomic>
#include <chrono>

namespace {
// Read from any thread (later, the metronome's); replaced only by tests.
std::atomic<Clock*> gInstalledClock{nullptr};
}  // namespace

long long Clock::Now() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

Clock& Clock::Get() {
    static Clock system;
    Clock* installed = gInstalledClock.load();
    return installed != nullptr ? *installed : system;
}

Clock* Clock::Install(Clock* clock) { return gInstalledClock.exchange(clock); }
