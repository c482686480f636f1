#pragma once

#include "undo/DrillStructureRecord.h"
#include "undo/UndoAction.h"
#include "foundation/SetCountPosition.h"
class PerformerGroup;

// Performers switched by rotation over a range of the show; each step gives back
// the places, paths and forms of the other side.
class UASwitchPerformers : public UndoAction {
public:
    UASwitchPerformers(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group, int shift);
    ~UASwitchPerformers() override;

    void HandleUndo() override;

private:
    DrillStructureRecord _other;
    SetCountPosition _start;
    SetCountPosition _end;
    int _shift;
};
