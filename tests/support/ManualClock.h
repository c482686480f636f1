#pragma once

#include "foundation/Clock.h"

namespace cdz::test {

// A clock that stands still until the test moves it. It is in force while it lives and
// gives back the clock it replaced (so that fixtures may nest them).
class ManualClock : public Clock {
public:
    // An arbitrary start far from zero, so that no code can mistake a time for a wait.
    explicit ManualClock(long long start = 1'000'000) : _now(start), _replaced(Clock::Install(this)) {}
    ~ManualClock() override { Clock::Install(_replaced); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    long long Now() const override { return _now; }
    void Advance(long long ms) { _now += ms; }

private:
    long long _now;
    Clock* _replaced;
};

}  // namespace cdz::test
