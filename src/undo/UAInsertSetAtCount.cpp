/*
 * Exchanges the drill's structure with the captured one, then selects a position that belongs to
 * it: the given set and count, or the start of the following set, alternating by step.
 */
#include "undo/UAInsertSetAtCount.h"

#include "sets/DrillSetListSingleton.h"

UAInsertSetAtCount::UAInsertSetAtCount(int set, int /*subset*/, int count, bool direction)
    : _set(set), _count(count), _direction(direction) {
    _other.Capture();
}

UAInsertSetAtCount::~UAInsertSetAtCount() = default;

void UAInsertSetAtCount::HandleUndo() {
    _other.SwapWithDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (_direction) {
        sets->SetCurrentSetAndCount(_set, _count);
    } else {
        sets->SetCurrentSetAndCount(_set + 1, 0);
    }
    _direction = !_direction;
}
