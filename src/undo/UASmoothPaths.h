#pragma once

#include "foundation/SetCountPosition.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoAction.h"

class PerformerGroup;

// Paths smoothed over a range of subsets: one path change per subset of the range.
class UASmoothPaths : public UndoAction {
public:
    UASmoothPaths(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group);
    void HandleUndo() override { _changes.HandleUndo(); }

    int GetSubsetCount() const { return _changes.GetCount(); }

private:
    UAMultipleUndos _changes;
};
