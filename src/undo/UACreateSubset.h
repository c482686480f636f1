#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"

// A subset inserted into a set at a count, or deleted from it; each step does the
// other. Built before the insertion or the deletion.
class UACreateSubset : public UndoAction {
public:
    // exists: the subset is about to be inserted, so the first step deletes it again.
    UACreateSubset(int set, int subset, int startCount, bool exists);
    ~UACreateSubset() override;

    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    int _set;
    int _subset;
    bool _exists;
};
