/*
 * Captures the drill's structure when built and swaps it with the live one on each step.
 */
#include "undo/UAPrependSet.h"

#include "sets/DrillSetListSingleton.h"

UAPrependSet::UAPrependSet() { _other.Capture(); }

void UAPrependSet::HandleUndo() {
    _other.SwapWithDrill();
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
}
