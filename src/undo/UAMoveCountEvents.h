#pragma once

#include "sets/DrillSetListSingleton.h"
#include "undo/PerformerSetRecords.h"
#include "undo/UndoAction.h"

class PerformerGroup;

// Count events dragged to other counts on the timeline, put back where they were.
// The performers' data from the first set a drop touches to the last set of the
// drill is kept whole: a drop may replace an event at its target and changes the
// events in force at the start of every later set, which must all come back.
class UAMoveCountEvents : public UndoAction {
public:
    // Built before the events are moved.
    UAMoveCountEvents(int firstSet, PerformerGroup* group) {
        _records.Capture(group, firstSet, DrillSetListSingleton::GetInstance()->GetNumberOfSets());
    }

    void HandleUndo() override { _records.Swap(); }

private:
    PerformerSetRecords _records;
};
