#include "undo/UADeleteSet.h"

#include "sets/DrillSetListSingleton.h"

#include <wx/log.h>

UADeleteSet::UADeleteSet(int set, int /*counts*/, int /*setTime*/, bool exists, bool /*restoreTimeline*/)
    : _set(set), _exists(exists) {
    _other.Capture();
}

UADeleteSet::~UADeleteSet() = default;

void UADeleteSet::HandleUndo() {
    wxLogStatus("UADeleteSet::HandleUndo entered");
    if (!_exists) {
        wxLogStatus("UADeleteSet::HandleUndo adding set %i back in", _set);
    }
    _other.SwapWithDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(_exists ? _set - 1 : _set, 0);
    _exists = !_exists;
}
