/*
 * Captures the drill when built and trades it whole with the live one on each step.
 */
#include "undo/UARemoveFromSubset.h"

#include "sets/DrillSetListSingleton.h"

UARemoveFromSubset::UARemoveFromSubset(int set, int subset, PerformerGroup* /*group*/, bool removed)
    : _set(set), _subset(subset), _removed(removed) {
    _other.Capture();
}

UARemoveFromSubset::~UARemoveFromSubset() = default;

void UARemoveFromSubset::HandleUndo() {
    _other.SwapWithDrill();
    // Comes after the swap, so the position is set in the drill just put back.
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(_set, _subset, 0);
    _removed = !_removed;
}
