/*
 * Exchanges a subset's start count with the stored one: stored 8 and live 12 become live 8 and
 * stored 12, so the next step moves it back. If the subset does not exist, nothing changes, the
 * stored count included.
 */
#include "undo/UAMoveSubset.h"

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/DrillTimeline.h"

UAMoveSubset::UAMoveSubset(DrillTimeline* /*timeline*/, int set, int subset, int oldStartCount)
    : _set(set), _subset(subset), _startCount(oldStartCount) {}

void UAMoveSubset::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (!sets->SubsetExists(_set, _subset)) {
        return;
    }
    const int current = sets->GetSubsetStartCount(_set, _subset, 0);
    sets->MoveSubsetStart(_startCount, _set, _subset);
    PerformerListSingleton::GetInstance()->UpdateAllForSetAndCount(_startCount, _set, _subset);
    _startCount = current;
    if (DrillTimeline* timeline = sets->GetTimeline()) {
        timeline->CalculateSetAndCount();
    }
}
