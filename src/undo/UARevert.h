#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"
#include "foundation/SetCountPosition.h"
class PerformerGroup;

// The selection reverted to an earlier (or later) position, in one subset or across
// every subset between. The drill of the other side is kept whole, so the subsets'
// content, the positions and the subsets a revert gave some performers all return.
class UARevert : public UndoAction {
public:
    UARevert(const SetCountPosition& from, const SetCountPosition& to, PerformerGroup* selection, bool wholeRange);
    ~UARevert() override;

    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    SetCountPosition _from;
    SetCountPosition _to;
    bool _wholeRange;
    bool _applied = true;
};
