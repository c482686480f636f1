#pragma once

#include "undo/UndoAction.h"

class DrillTimeline;

// A subset boundary dragged on the timeline to another count.
class UAMoveSubset : public UndoAction {
public:
    // The timeline is the set list's own; it is looked up again at every step.
    UAMoveSubset(DrillTimeline* timeline, int set, int subset, int oldStartCount);
    void HandleUndo() override;

private:
    int _set;
    int _subset;
    int _startCount;
};
