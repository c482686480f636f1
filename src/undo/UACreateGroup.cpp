/*
 * Deletes and rebuilds a performer group by turns. _exists tells which comes next: when true, the
 * group is recorded and deleted; when false, a new one is registered and filled from the recorded
 * state.
 */
#include "undo/UACreateGroup.h"

#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"

#include <wx/log.h>

UACreateGroup::UACreateGroup(Groups* registry, Group* group, bool exists)
    : _knownRegistry(registry == &PerformerListSingleton::GetInstance()->GetGroups()), _exists(exists) {
    if (group) {
        _state = UAChangeGroup::State::Of(*group);
    }
}

void UACreateGroup::HandleUndo() {
    // This return leaves _exists as it was, since nothing was changed.
    if (!_knownRegistry) {
        wxLogError("UACreateGroup::HandleUndo the group '%s' is not one of the performer list's",
                   wxString::FromUTF8(_state.name));
        return;
    }
    Groups& groups = PerformerListSingleton::GetInstance()->GetGroups();
    if (_exists) {
        if (Group* live = groups.FindGroup(_state.name)) {
            // Recorded again just before deletion, so edits made since the last step come back
            // too.
            _state = UAChangeGroup::State::Of(*live);
            groups.DeleteGroup(_state.name, false);
        }
    } else {
        auto* group = new PerformerGroup(_state.name, _state.trackMembership, _state.fromSet);
        groups.AddGroup(group);
        // The constructor got only the name and two flags; this supplies members, description,
        // colour and the rest.
        _state.ApplyTo(*group);
    }
    _exists = !_exists;
}
