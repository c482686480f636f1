/*
 * Captures the drill when built and trades it whole with the live one on each step, then shows the
 * start of the range.
 */
#include "undo/UASwitchPerformers.h"

#include "sets/DrillSetListSingleton.h"

#include <utility>

UASwitchPerformers::UASwitchPerformers(const SetCountPosition& start, const SetCountPosition& end,
                                       PerformerGroup* /*group*/, int shift)
    : _start(start), _end(end), _shift(shift) {
    // Puts the ends in order: a range given from set 5 to set 2 makes set 2 the current one after
    // a step.
    if (_end.IsBefore(_start)) {
        std::swap(_start, _end);
    }
    _other.Capture();
}

UASwitchPerformers::~UASwitchPerformers() = default;

void UASwitchPerformers::HandleUndo() {
    _other.SwapWithDrill();
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(_start.set, _start.subset, 0);
}
