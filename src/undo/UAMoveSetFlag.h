#pragma once

#include "foundation/DrillTimeline.h"
#include "undo/UndoAction.h"

// A set flag dragged on the timeline (or a set time taken from the music): the
// tempo and counts of the set and the next set, and the timeline's layout.
class UAMoveSetFlag : public UndoAction {
public:
    // The timeline's layout is read from the one given (the set list's when null);
    // later steps work on the set list's timeline, which may have been replaced.
    UAMoveSetFlag(DrillTimeline* timeline, int set);
    void HandleUndo() override;

private:
    int _set;
    float _tempo[2] = {-1.0f, -1.0f};
    int _counts[2] = {0, 0};
    DrillTimeline::Layout _layout;
};
