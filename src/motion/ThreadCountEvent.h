#pragma once

#include <wx/app.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <memory>

namespace cdz::misc {
// Milliseconds a delayed event waits: delay counts at msPerCount, truncated; a wait
// above 5000 ms (or below 0) is not waited at all.
long GetCountEventWaitMs(long long msPerCount, double delay);
// Delayed events still waiting, or already handed to the GUI thread, are dropped
// (playback stopped). Each waiting event compares the generation it started in.
void DropDelayedCountEvents();
unsigned long GetDelayedCountEventGeneration();
// Sleeps up to ms, in short slices; false when stopped early by the generation or the thread.
bool SleepForCountEvent(long ms, unsigned long generation, wxThread* thread);
}  // namespace cdz::misc

// Applies one count event after its delay in real time. The worker only waits: the copy
// into the state is handed back to the GUI thread, which alone reads and writes states,
// and it happens only when the state still exists and playback has not stopped since.
template <class T>
class ThreadCountEvent : public wxThread {
public:
    // target: the state's event of the kind (the state may go while the thread waits);
    // source: the thread's own copy of the event to apply.
    ThreadCountEvent(std::weak_ptr<T> target, std::shared_ptr<const T> source, double delay)
        : wxThread(wxTHREAD_DETACHED),
          _target(std::move(target)),
          _source(std::move(source)),
          _delay(delay),
          _generation(cdz::misc::GetDelayedCountEventGeneration()) {}
    ~ThreadCountEvent() override {}

protected:
    ExitCode Entry() override {
        wxLogDebug("ThreadCountEvent::Entry");
        const long waitMs = cdz::misc::GetCountEventWaitMs(prv_GetTimePerCount(), _delay);
        if (!cdz::misc::SleepForCountEvent(waitMs, _generation, this)) {
            return static_cast<ExitCode>(0);
        }
        wxMutexLocker lock(_mutex);
        if (!_source || _target.expired() || wxTheApp == nullptr) {
            wxLogError("ThreadCountEvent::Entry: Event pointers are not valid");
            return static_cast<ExitCode>(0);
        }
        wxTheApp->CallAfter([target = _target, source = _source, generation = _generation]() {
            if (generation != cdz::misc::GetDelayedCountEventGeneration()) {
                return;
            }
            if (std::shared_ptr<T> current = target.lock()) {
                wxLogDebug("ThreadCountEvent::Entry: current=%ld, event=%ld", reinterpret_cast<long>(current.get()),
                           reinterpret_cast<long>(source.get()));
                *current = *source;
            }
        });
        return static_cast<ExitCode>(0);
    }

private:
    static long long prv_GetTimePerCount();

    wxMutex _mutex;
    std::weak_ptr<T> _target;
    std::shared_ptr<const T> _source;
    double _delay;
    unsigned long _generation;
};

#include "performers/PerformerListSingleton.h"

template <class T>
long long ThreadCountEvent<T>::prv_GetTimePerCount() {
    return PerformerListSingleton::GetInstance()->GetTimePerCount();
}
