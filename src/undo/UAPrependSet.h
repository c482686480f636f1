#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"

// A set put before the first set; undone, set 1 goes again. Built before the prepend.
class UAPrependSet : public UndoAction {
public:
    UAPrependSet();
    void HandleUndo() override;

private:
    DrillStructureRecord _other;
};
