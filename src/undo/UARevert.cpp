/*
 * Captures the drill when built, then trades it whole with the live one on each step and makes the
 * target position current.
 */
#include "undo/UARevert.h"

#include "sets/DrillSetListSingleton.h"

UARevert::UARevert(const SetCountPosition& from, const SetCountPosition& to, PerformerGroup* /*selection*/,
                   bool wholeRange)
    : _from(from), _to(to), _wholeRange(wholeRange && !(from == to)) {
    _other.Capture();
}

UARevert::~UARevert() = default;

void UARevert::HandleUndo() {
    _other.SwapWithDrill();
    // Undo and redo both end at _to.
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(_to.set, _to.subset, 0);
    _applied = !_applied;
}
