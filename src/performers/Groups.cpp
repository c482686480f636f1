/*
 * Owns groups in an ordered list and finds them by name, the first match winning. Adding to an
 * unknown name creates the group with the default tracking, and removing a group's last member by
 * name deletes the group, so a Group pointer must not be kept across such calls. Copying and bulk
 * removal are built from these by-name operations.
 */
#include "performers/Groups.h"

#include "performers/Group.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"

#include <wx/log.h>

Groups::Groups(bool defaultTracking) : _defaultTracking(defaultTracking) {}

Groups::~Groups() { DeleteAllGroups(false); }

Group* Groups::FindGroup(std::string name) const {
    for (const std::unique_ptr<Group>& group : _groupList) {
        if (group->GetName() == name) {
            return group.get();
        }
    }
    return nullptr;
}

// Takes ownership of the pointer. Names are not checked: a second group with the same name stays
// hidden behind the first in FindGroup.
void Groups::AddGroup(Group* group) {
    if (group) {
        _groupList.emplace_back(group);
    }
}

// The pointers are borrowed and end with their groups; the list itself is a snapshot that later
// additions do not change.
std::vector<Group*> Groups::GetGroupList() const {
    std::vector<Group*> groups;
    groups.reserve(_groupList.size());
    for (const std::unique_ptr<Group>& group : _groupList) groups.push_back(group.get());
    return groups;
}

int Groups::GetGroupMemberCount(std::string name) const {
    const Group* group = FindGroup(std::move(name));
    // An unknown group and an empty one both count as 0.
    return group ? group->GetCount() : 0;
}

bool Groups::AddToObjectGroup(std::shared_ptr<GroupableObject> obj, std::string name) {
    if (Group* group = FindGroup(name)) {
        return group->Add(std::move(obj));
    }
    // The default tracking is set before Add, so it already applies to the first member.
    auto group = std::make_unique<ObjectGroup>(name, false, _defaultTracking, false);
    group->Add(std::move(obj));
    _groupList.push_back(std::move(group));
    return true;
}

bool Groups::AddToPerformerGroup(std::shared_ptr<Performer> p, std::string name) {
    if (Group* group = FindGroup(name)) {
        return group->Add(std::move(p));
    }
    auto group = std::make_unique<PerformerGroup>(name, _defaultTracking, false);
    group->Add(std::move(p));
    _groupList.push_back(std::move(group));
    return true;
}

bool Groups::AddGroupToPerformerGroup(const Group* source, std::string name) {
    if (!source) {
        return false;
    }
    if (Group* group = FindGroup(name)) {
        return group->AddMembersOf(*source);
    }
    auto group = std::make_unique<PerformerGroup>(name, _defaultTracking, false);
    // The new group is kept even when some members are refused; the result tells whether all of
    // them went in.
    const bool added = group->AddMembersOf(*source);
    _groupList.push_back(std::move(group));
    return added;
}

bool Groups::CopyGroup(const Group* source, std::string name) {
    if (FindGroup(name)) {
        // Happens before source is checked, so a null source still deletes the group that had this
        // name.
        DeleteGroup(name, false);
    }
    if (!source) {
        return false;
    }
    AddGroupToPerformerGroup(source, name);
    Group* copy = FindGroup(name);
    if (!copy) {
        wxLogError("Groups::CopyGroup new group failed to be created");
        return false;
    }
    // The settings follow the members, so joining ran under this collection's default tracking,
    // not the source's. The name is left out, as the copy keeps its own.
    copy->SetDescription(source->GetDescription());
    copy->SetIsCopy(source->GetIsCopy());
    copy->SetTrackMembership(source->GetTrackMembership());
    copy->SetFromSet(source->IsFromSet());
    copy->SetColour(source->GetColour());
    return true;
}

void Groups::DeleteGroup(const std::string& name, bool isCopy) {
    for (auto it = _groupList.begin(); it != _groupList.end(); ++it) {
        if ((*it)->GetName() == name) {
            // Moved out first, so the group is destroyed at the return, when the list no longer
            // holds it.
            const std::unique_ptr<Group> group = std::move(*it);
            group->SetIsCopy(isCopy);
            _groupList.erase(it);
            return;
        }
    }
}

void Groups::DeleteAllGroups(bool isCopy) {
    const size_t count = _groupList.size();
    for (size_t i = 0; i < count && !_groupList.empty(); ++i) {
        // The front group is the first match for its own name, so each pass removes it: three
        // groups take three passes.
        DeleteGroup(_groupList.front()->GetName(), isCopy);
    }
    for (std::unique_ptr<Group>& group : _groupList) {
        group.reset();
    }
    _groupList.clear();
}

void Groups::RemoveFromGroup(const std::string& memberName, const std::string& groupName, bool isCopy) {
    if (_groupList.empty()) {
        wxLogError("Groups::RemoveFromGroup - There are no groups in the groupList");
        return;
    }
    for (auto it = _groupList.begin(); it != _groupList.end(); ++it) {
        if ((*it)->GetName() == groupName) {
            Group* group = it->get();
            group->SetIsCopy(isCopy);
            group->Remove(memberName);
            // Tested whether or not the member was found, so a group that was already empty is
            // deleted too.
            if (group->IsEmpty()) {
                const std::unique_ptr<Group> emptied = std::move(*it);
                _groupList.erase(it);
            }
            return;
        }
    }
}

void Groups::RemoveGroupFromGroup(const std::string& targetName, const std::string& sourceName, bool isCopy) {
    Group* source = FindGroup(sourceName);
    if (source && targetName == sourceName) {
        // Emptying a group into itself would delete the group being walked.
        wxLogError("Groups::RemoveGroupFromGroup target and source are the same group:%s",
                   wxString::FromUTF8(sourceName));
        return;
    }
    if (!source) {
        wxLogError("Groups::RemoveGroupFromGroup Attempting to remove a group that does not exist:%s",
                   wxString::FromUTF8(sourceName));
        return;
    }
    for (int i = 0; i < source->GetCount(); ++i) {
        std::shared_ptr<GroupableObject> member = source->GetObjectAt(i);
        if (member) {
            // The target is looked up by name each time because it may be deleted on the way. With
            // target A, B and source A, B, C, removing B deletes the target, and the call for C
            // finds no group and does nothing.
            RemoveFromGroup(member->GetName(), targetName, isCopy);
        }
    }
}

void Groups::SetTrackMembership(bool value, bool applyToAll) {
    // Applies to groups created from now on; existing ones change only with applyToAll, and their
    // members are not told.
    _defaultTracking = value;
    if (applyToAll) {
        for (const std::unique_ptr<Group>& group : _groupList) {
            group->SetTrackMembership(value);
        }
    }
}
