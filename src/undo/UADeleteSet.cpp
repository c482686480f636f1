#include "undo/UADeleteSet.h"

#include "sets/DrillSetListSingleton.h"

#include <wx/log.h>

#include <algorithm>

UADeleteSet::UADeleteSet(int set, int /*counts*/, int /*setTime*/, bool exists, bool /*restoreTimeline*/)
    : _set(set), _exists(exists) {
    // The edit changes the set and its neighbours (moves that led into it or out of
    // it); the sets after them only shift.
    const int sets = DrillSetListSingleton::GetInstance()->GetNumberOfSets();
    const int at = std::min(set, sets);
    const int first = std::max(1, at - 1);
    const int last = std::min(sets, set + 1);
    _other.Capture(first, last, last - first + 1 + (exists ? 1 : -1));
}

UADeleteSet::~UADeleteSet() = default;

void UADeleteSet::HandleUndo() {
    wxLogStatus("UADeleteSet::HandleUndo entered");
    if (!_exists) {
        wxLogStatus("UADeleteSet::HandleUndo adding set %i back in", _set);
    }
    _other.SwapWithDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // A set added after the first goes back to the one before it; one added at the first, to the first.
    sets->SetCurrentSetAndCount(_exists ? std::max(1, _set - 1) : _set, 0);
    _exists = !_exists;
}
