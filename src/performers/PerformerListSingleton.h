#pragma once

#include <atomic>

// The list of all performers (stand-in: the playback state that delayed count events read).
class PerformerListSingleton {
public:
    static PerformerListSingleton* GetInstance();
    static void DeleteInstance();

    // Milliseconds per count of the running playback; read without a lock by count-event threads.
    long long GetTimePerCount() const { return _timePerCount; }
    void SetTimePerCount(long long ms) { _timePerCount = ms; }

    bool IsPlaying() const { return _isPlaying; }
    void StartPlayback() { _isPlaying = true; }
    // Also drops the delayed count events still waiting to fire.
    void StopPlayback();

private:
    std::atomic<long long> _timePerCount{0};
    bool _isPlaying = false;
};
