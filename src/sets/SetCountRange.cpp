/*
 * Applies edits to a range's ends and restores their order afterwards.
 */
#include "sets/SetCountRange.h"

#include <utility>

void SetCountRange::SetActivePosition(int set, int count, int subset) {
    (_activeEnd == 0 ? _start : _end).Set(set, count, subset);
    prv_Normalize();
}

void SetCountRange::SetUnordered(bool unordered) {
    // Clearing the flag can swap the ends at once.
    _unordered = unordered;
    prv_Normalize();
}

bool SetCountRange::Contains(const SetCountPosition& position) const {
    return position == _start || position == _end || (position > _start && position < _end);
}

void SetCountRange::prv_Normalize() {
    if (_unordered || _start == _end || !_end.IsBefore(_start)) {
        return;
    }
    // Ends at sets 2 and 5, end active: moving it to set 1 gives 1 and 2 with the start active.
    std::swap(_start, _end);
    // Dragging one end past the other keeps the user on the same point.
    _activeEnd = 1 - _activeEnd;
}
