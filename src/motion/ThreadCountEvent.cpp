/*
 * Works out how long a count event is delayed and performs that wait in short naps. A shared
 * generation number cancels waits: raising it makes each sleeper holding an older number give up.
 */
#include "motion/ThreadCountEvent.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace {
std::atomic<unsigned long> gDelayedCountEventGeneration{0};
}

namespace cdz::misc {

long GetCountEventWaitMs(long long msPerCount, double delay) {
    const double wait = std::trunc(static_cast<double>(msPerCount) * delay);
    // The negated test also catches NaN. 500 ms per count with delay 0.25 waits 125 ms; above 5000
    // the result is 0, not a capped wait.
    if (!(wait >= 0.0) || wait > 5000.0) {
        return 0;
    }
    return static_cast<long>(wait);
}

void DropDelayedCountEvents() { ++gDelayedCountEventGeneration; }

unsigned long GetDelayedCountEventGeneration() { return gDelayedCountEventGeneration.load(); }

bool SleepForCountEvent(long ms, unsigned long generation, wxThread* thread) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Tested before the time left, so a cancelled event returns false even when its wait is
        // over.
        if (generation != GetDelayedCountEventGeneration() || (thread != nullptr && thread->TestDestroy())) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return true;
        }
        wxMilliSleep(static_cast<unsigned long>(left < 10 ? left : 10));
    }
}

}  // namespace cdz::misc
