#pragma once

#include "foundation/VECTOR3.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Performer;

// The list of all performers (stand-in: lookup by name and the calls that the
// set list makes when the position moves).
class PerformerListSingleton {
public:
    static PerformerListSingleton* GetInstance();
    static void DeleteInstance();

    std::shared_ptr<Performer> AddPerformer(const std::string& name);
    void RemovePerformer(const std::string& name);
    std::shared_ptr<Performer> GetPerformerByName(const std::string& name) const;

    bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }
    // Also drops the delayed count events still waiting to fire.
    void StopPlayback();
    // Milliseconds per count of the running playback; read without a lock by count-event threads.
    long long GetTimePerCount() const { return _timePerCount; }
    void SetTimePerCount(long long ms) { _timePerCount = ms; }
    void SetCurrentSetAndCountForAll(int set, int count);
    void UpdateAllPositions() {}
    void UpdateSelectionBounds() {}

    // The field point of the last left press on the field (curve forms pass it to their curve's click).
    const VECTOR3& GetLastLeftPress() const { return _lastLeftPress; }
    void SetLastLeftPress(const VECTOR3& point) { _lastLeftPress = point; }

    int GetLastSet() const { return _lastSet; }
    int GetLastCount() const { return _lastCount; }

private:
    std::vector<std::shared_ptr<Performer>> _performers;
    bool _playing = false;
    std::atomic<long long> _timePerCount{0};
    int _lastSet = 1;
    int _lastCount = 0;
    VECTOR3 _lastLeftPress;
};
