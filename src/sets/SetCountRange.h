#pragma once

#include "foundation/SetCountPosition.h"

// A stretch of the show between two positions. Edits through the active end keep
// the ends in order (by set, then count) unless the range is unordered; the flags
// tell the timeline to hold the ends to subset starts and which ends it may drag.
class SetCountRange {
public:
    SetCountRange() = default;
    SetCountRange(const SetCountRange&) = default;
    SetCountRange& operator=(const SetCountRange&) = default;
    ~SetCountRange() = default;

    SetCountPosition GetStart() const { return _start; }
    SetCountPosition GetEnd() const { return _end; }
    // Replace an end as it is; callers that need the order normalise afterwards.
    void SetStart(const SetCountPosition& position) { _start = position; }
    void SetEnd(const SetCountPosition& position) { _end = position; }

    // 0 the start, 1 the end.
    void SetActiveEnd(int end) { _activeEnd = end == 0 ? 0 : 1; }
    int GetActiveEnd() const { return _activeEnd; }
    // Moves the active end (a subset below 0 keeps its subset), then reorders.
    void SetActivePosition(int set, int count, int subset);

    void SetUnordered(bool unordered);
    bool IsUnordered() const { return _unordered; }
    void SetKeepCounts(bool keep) { _keepCounts = keep; }
    bool IsKeepCounts() const { return _keepCounts; }
    void SetStartLocked(bool locked) { _startLocked = locked; }
    void SetEndLocked(bool locked) { _endLocked = locked; }
    bool IsStartLocked() const { return _startLocked; }
    bool IsEndLocked() const { return _endLocked; }

    // Either end, or strictly between them (also in an unordered range).
    bool Contains(const SetCountPosition& position) const;

    // Swaps ends that are out of order; the active end follows the moved position.
    void prv_Normalize();

    bool operator==(const SetCountRange& o) const {
        return _start == o._start && _end == o._end && _activeEnd == o._activeEnd && _unordered == o._unordered &&
               _keepCounts == o._keepCounts && _startLocked == o._startLocked && _endLocked == o._endLocked;
    }

private:
    SetCountPosition _start;
    SetCountPosition _end;
    int _activeEnd = 1;
    bool _unordered = false;
    bool _keepCounts = true;
    bool _startLocked = false;
    bool _endLocked = false;
};
