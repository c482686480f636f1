/*
 * Implements a group as a vector of shared pointers in which Add keeps out null objects and a
 * second member of the same name. Lookups by index or name give an empty pointer when nothing
 * matches, except GetPerformerAt, which throws on a bad index. Removal by name goes through
 * EraseAt, which tells the member it has lost this group before the entry is dropped.
 */
#include "performers/ObjectGroup.h"

#include "performers/GroupableObject.h"
#include "performers/Performer.h"

#include <wx/log.h>

#include <algorithm>
#include <stdexcept>

ObjectGroup::ObjectGroup(std::string name, bool isCopy, bool trackMembership, bool fromSet)
    : Group(TYPE_OBJECT, std::move(name), isCopy, trackMembership, fromSet) {}

// Done here because _members and these overrides no longer exist once the base destructor runs.
ObjectGroup::~ObjectGroup() { Group::RemoveAll(); }

std::shared_ptr<GroupableObject> ObjectGroup::GetObjectAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        return {};
    }
    return _members[i];
}

std::shared_ptr<GroupableObject> ObjectGroup::GetObjectByName(std::string name) const {
    for (const auto& member : _members) {
        if (member && member->GetName() == name) {
            return member;
        }
    }
    return {};
}

std::shared_ptr<Performer> ObjectGroup::GetPerformerAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        wxLogError("ObjectGroup::GetPerformerAt loc is out of range");
        throw std::runtime_error("Performer doesn't exist in ObjectGroup");
    }
    // Null for a member that is not a Performer.
    return std::dynamic_pointer_cast<Performer>(_members[i]);
}

bool ObjectGroup::Contains(std::string name) const {
    return std::any_of(_members.begin(), _members.end(),
                       [&](const auto& member) { return member && member->GetName() == name; });
}

bool ObjectGroup::Add(std::shared_ptr<GroupableObject> obj) {
    if (!obj || Contains(obj->GetName())) {
        return false;
    }
    // Joins first, because the move below leaves obj empty.
    prv_Join(*obj);
    _members.push_back(std::move(obj));
    return true;
}

bool ObjectGroup::Remove(std::string name) {
    for (int i = 0; i < GetCount(); ++i) {
        // This copy keeps the member alive past EraseAt, so it can still be told of the removal.
        std::shared_ptr<GroupableObject> member = _members[i];
        if (member && member->GetName() == name) {
            EraseAt(i);
            if (GetTrackMembership()) {
                member->OnRemovedFromGroup(GetName());
            }
            return true;
        }
    }
    return false;
}

void ObjectGroup::Reverse() { std::reverse(_members.begin(), _members.end()); }

void ObjectGroup::RotateStartTo(int i) { prv_RotateStartTo(_members, i); }

void ObjectGroup::RemoveExpired(bool /*remove*/) {
    // Runs backwards so that an erase shifts only entries already checked.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!_members[i]) {
            _members.erase(_members.begin() + i);
        }
    }
}

void ObjectGroup::EraseAt(int i) {
    if (i < 0 || i >= GetCount()) {
        return;
    }
    if (_members[i]) {
        _members[i]->EraseOwningGroup(this);
    }
    _members.erase(_members.begin() + i);
}
