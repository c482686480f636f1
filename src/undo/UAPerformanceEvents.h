#pragma once

#include "sets/SetCountPosition.h"
#include "undo/PerformerSetRecords.h"
#include "undo/UndoAction.h"

class PerformerGroup;

// The count events of some performers within a range of the show, removed and
// put back. The performers' data from the range's first set to the last set of
// the drill is kept whole: removing an event changes the events in force at the
// start of every later set, which must come back with it.
class UAPerformanceEvents : public UndoAction {
public:
    // Built before the events are removed.
    UAPerformanceEvents(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group);
    ~UAPerformanceEvents() override;

    void HandleUndo() override { _records.Swap(); }
    // The events found in the range when it was built.
    int GetEventCount() const { return _eventCount; }

private:
    SetCountPosition _start;
    SetCountPosition _end;
    PerformerSetRecords _records;
    int _eventCount = 0;
};
