#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"

class Group;

// A set merged into the set before it as its last subsets, or a subset split off
// as a set of its own; each step does the other. Built before the conversion.
class UAConvertSetToSubset : public UndoAction {
public:
    // merged: the set is merged now and the next step splits it off again. The
    // group (performers of the split subset, may be null) passes to the action:
    // the drill it keeps already says who had the subset.
    UAConvertSetToSubset(int set, int subset, bool merged, bool halt, Group* group);
    ~UAConvertSetToSubset() override;

    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    int _set;
    int _subset;
    bool _merged;
};
