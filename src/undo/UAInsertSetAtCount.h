#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"

// A set added in the middle of a subset: a subset inserted at the count and then
// turned into a set of its own. Undone, the split subset is whole again.
class UAInsertSetAtCount : public UndoAction {
public:
    UAInsertSetAtCount(int set, int subset, int count, bool direction);
    ~UAInsertSetAtCount() override;

    // Called once the subset has been inserted, before it becomes a set; the drill
    // of before was kept when the action was built, so nothing more is needed.
    void CreateConversion() {}
    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    int _set;
    int _count;
    bool _direction;
};
