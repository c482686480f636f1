#pragma once

#include <functional>
#include <memory>
#include <vector>

class CountEvent;

// Count events that take effect some counts after their own count during playback.
// Each waits with its own copy of the event and a weak hold on the state's event it is
// for, so that an edit of the drill or a performer gone meanwhile does no harm. The
// queue lives on the GUI thread: the window side pumps ApplyDue while events wait.
class DelayedCountEvents {
public:
    // The program's one queue.
    static DelayedCountEvents& Get();

    // Schedules a copy of event for target, due waitMs from now on the clock.
    void Add(std::weak_ptr<CountEvent> target, const CountEvent& event, long waitMs);
    // Copies every event whose time has come into its target (a target gone is skipped)
    // in the order of their due times, and forgets them.
    void ApplyDue();
    // Forgets every waiting event: playback stopped, the drill closed, the program ending.
    void Clear();
    bool IsEmpty() const { return _waiting.empty(); }
    // Called when an event starts waiting in an empty queue, so that the pump can start.
    void SetWakeUp(std::function<void()> wakeUp) { _wakeUp = std::move(wakeUp); }

private:
    struct Waiting {
        std::weak_ptr<CountEvent> target;
        std::unique_ptr<CountEvent> event;
        long long due;
    };

    // By due time; equal times in the order added.
    std::vector<Waiting> _waiting;
    std::function<void()> _wakeUp;
};

namespace cdz::misc {
// Milliseconds a delayed event waits: delay counts at msPerCount, truncated; a wait
// above 5000 ms (or below 0) is not waited at all.
long GetCountEventWaitMs(long long msPerCount, double delay);
// The program's queue forgets every waiting event.
void DropDelayedCountEvents();
// The program's queue applies the events whose time has come.
void ApplyDueCountEvents();
}  // namespace cdz::misc
