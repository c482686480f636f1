/*
 * Holds copies of events until they are due and then assigns them to their targets. Add keeps the
 * list sorted by due time, so ApplyDue finds the due ones as one run at the front and erases them
 * together. The free functions at the end work on the queue that Get returns.
 */
#include "motion/DelayedCountEvents.h"

#include "foundation/Clock.h"
#include "motion/CountEvent.h"

#include <algorithm>
#include <cmath>

DelayedCountEvents& DelayedCountEvents::Get() {
    static DelayedCountEvents queue;
    return queue;
}

void DelayedCountEvents::Add(std::weak_ptr<CountEvent> target, const CountEvent& event, long waitMs) {
    if (target.expired()) {
        return;
    }
    const long long due = Clock::Get().Now() + waitMs;
    const bool wasEmpty = _waiting.empty();
    // Searching with <= puts a new entry behind those due at the same time: 200 added to 100, 200,
    // 300 lands just before 300.
    const auto at = std::partition_point(_waiting.begin(), _waiting.end(),
                                         [due](const Waiting& waiting) { return waiting.due <= due; });
    _waiting.insert(at, Waiting{std::move(target), std::unique_ptr<CountEvent>(event.Clone()), due});
    // Called after the insert, so the callback finds the queue no longer empty.
    if (wasEmpty && _wakeUp) {
        _wakeUp();
    }
}

void DelayedCountEvents::ApplyDue() {
    const long long now = Clock::Get().Now();
    const auto end = std::partition_point(_waiting.begin(), _waiting.end(),
                                          [now](const Waiting& waiting) { return waiting.due <= now; });
    for (auto waiting = _waiting.begin(); waiting != end; ++waiting) {
        if (std::shared_ptr<CountEvent> target = waiting->target.lock()) {
            *target = *waiting->event;
        }
    }
    _waiting.erase(_waiting.begin(), end);
}

void DelayedCountEvents::Clear() { _waiting.clear(); }

namespace cdz::misc {

long GetCountEventWaitMs(long long msPerCount, double delay) {
    const double wait = std::trunc(static_cast<double>(msPerCount) * delay);
    // The negated test also catches NaN. 500 ms at a delay of 2.5 gives 1250, exactly 5000 is
    // still waited, and 5500 becomes 0.
    if (!(wait >= 0.0) || wait > 5000.0) {
        return 0;
    }
    return static_cast<long>(wait);
}

void DropDelayedCountEvents() { DelayedCountEvents::Get().Clear(); }

void ApplyDueCountEvents() { DelayedCountEvents::Get().ApplyDue(); }

}  // namespace cdz::misc
