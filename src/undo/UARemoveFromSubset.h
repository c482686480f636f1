#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"

class PerformerGroup;

// Performers removed from a subset (or every other performer, by a crop); each step
// gives the subset back or takes it again. The drill of the other side is kept
// whole: re-adding a subset would otherwise straighten the paths it split.
class UARemoveFromSubset : public UndoAction {
public:
    // removed: the performers are about to be removed (built before the removal).
    UARemoveFromSubset(int set, int subset, PerformerGroup* group, bool removed);
    ~UARemoveFromSubset() override;

    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    int _set;
    int _subset;
    bool _removed;
};
