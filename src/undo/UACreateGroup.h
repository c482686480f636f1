#pragma once

#include "undo/UAChangeGroup.h"
#include "undo/UndoAction.h"

class Group;
class Groups;

// A performer group created or deleted; each step does the other. Only the
// performer list's groups are kept this way; the group is kept by value.
class UACreateGroup : public UndoAction {
public:
    // exists: the group is in the registry now (built after creating it, or before deleting).
    UACreateGroup(Groups* registry, Group* group, bool exists);
    void HandleUndo() override;

private:
    bool _knownRegistry;
    UAChangeGroup::State _state;
    bool _exists;
};
