#pragma once

#include "foundation/SetCountPosition.h"

class DrillSetListSingleton;
class PerformerGroup;

// Where each performer of a selection gets an event rippled over a range of the
// drill: the first at the range start, the last at its end, the others evenly
// between, the fraction of a count kept as the event's delay.
class EventStagger {
public:
    EventStagger(PerformerGroup* selection, const SetCountPosition& start, const SetCountPosition& end);

    // Set (from 1), count within that set and delay (0 <= delay < 1) of the performer at index.
    void GetPlacement(int index, int* set, int* count, double* delay) const;
    float GetStep() const { return _step; }

private:
    DrillSetListSingleton* _drillSetList;
    SetCountPosition _start;
    float _step = 0.0f;
    PerformerGroup* _selection;
};
