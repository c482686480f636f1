/*
 * Implements the group operations that need only the virtual member calls, such as GetObjectAt,
 * Add and EraseAt, and leaves storage to the derived kinds. Members and groups know each other:
 * joining registers the group with the member, whose destructor then calls back OnObjectDestroy.
 * The tracking flag decides whether members are also told the group's name.
 */
#include "performers/Group.h"

#include "performers/GroupData.h"
#include "performers/GroupableObject.h"

Group::Group(int type, std::string name, bool isCopy, bool trackMembership, bool fromSet)
    : _type(type), _name(std::move(name)), _isCopy(isCopy), _trackMembership(trackMembership), _fromSet(fromSet) {}

// Copies the settings only; members are left to the derived class. The tracker base starts fresh,
// so the copy is not linked to what the original tracks.
Group::Group(const Group& other)
    : wxTrackerNode(),
      _type(other._type),
      _name(other._name),
      _description(other._description),
      _isCopy(other._isCopy),
      _trackMembership(other._trackMembership),
      _fromSet(other._fromSet),
      _colour(other._colour) {}

Group::~Group() = default;

// Called from a dying member's destructor, when weak pointers to it have already expired, so the
// sweep needs no hint of which member went.
void Group::OnObjectDestroy() { RemoveExpired(true); }

void Group::RemoveAll() {
    // Going backwards keeps the remaining indexes valid after each erase.
    for (int i = GetCount() - 1; i >= 0; --i) {
        // This reference keeps the member alive past EraseAt for the call that follows.
        std::shared_ptr<GroupableObject> member = GetObjectAt(i);
        EraseAt(i);
        if (member && _trackMembership) {
            member->OnRemovedFromGroup(_name);
        }
    }
}

std::shared_ptr<GroupableObject> Group::GetLastObject() const {
    return IsEmpty() ? std::shared_ptr<GroupableObject>() : GetObjectAt(GetCount() - 1);
}

std::shared_ptr<Performer> Group::GetLastPerformer() const {
    return IsEmpty() ? std::shared_ptr<Performer>() : GetPerformerAt(GetCount() - 1);
}

bool Group::AddMembersOf(const Group& other) {
    bool allAdded = true;
    // Read once, so a group added to itself visits only the members it had at the start.
    const int count = other.GetCount();
    for (int i = 0; i < count; ++i) {
        if (!Add(other.GetObjectAt(i))) {
            allAdded = false;
        }
    }
    return allAdded;
}

bool Group::RemoveAt(int i) {
    if (i < 0 || i >= GetCount()) {
        return false;
    }
    std::shared_ptr<GroupableObject> member = GetObjectAt(i);
    if (_trackMembership && member) {
        member->OnRemovedFromGroup(_name);
    }
    EraseAt(i);
    return true;
}

void Group::prv_Join(GroupableObject& member) {
    if (_trackMembership) {
        member.OnAddedToGroup(_name);
    }
    // Registered even without tracking, since the member's destructor walks this set to report its
    // end.
    member.InsertOwningGroup(this);
}

void Group::CopyFrom(const Group& other) {
    if (&other == this) {
        return;
    }
    // Runs while the old name and tracking flag still stand, so the old members are told the right
    // group name.
    RemoveAll();
    // The new members are not told: they are copies of another group's members.
    _trackMembership = false;
    AddMembersOf(other);
    // Must come last: it also replaces the tracking flag switched off for the adding.
    prv_CopySettings(other);
}

void Group::prv_CopySettings(const Group& other) {
    _name = other._name;
    _description = other._description;
    _isCopy = other._isCopy;
    _trackMembership = other._trackMembership;
    _fromSet = other._fromSet;
    _colour = other._colour;
}

void Group::CopySettingsFrom(const GroupData& data) {
    _name = data.name;
    _description = data.description;
    _isCopy = data.isCopy;
    _trackMembership = data.trackMembership;
    _fromSet = data.fromSet;
    _colour = data.colour;
}
