#include "performers/ObjectGroup.h"

#include "performers/GroupableObject.h"
#include "performers/Performer.h"

#include <wx/log.h>

#include <algorithm>
#include <stdexcept>

ObjectGroup::ObjectGroup(std::string name, bool isCopy, bool trackMembership, bool fromSet)
    : Group(TYPE_OBJECT, std::move(name), isCopy, trackMembership, fromSet) {}

ObjectGroup::~ObjectGroup() { ObjectGroup::RemoveAll(); }

std::shared_ptr<GroupableObject> ObjectGroup::GetObjectAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        return {};
    }
    return _members[i];
}

void ObjectGroup::RemoveAll() {
    for (int i = GetCount() - 1; i >= 0; --i) {
        std::shared_ptr<GroupableObject> member = _members[i];
        EraseAt(i);
        if (member && GetTrackMembership()) {
            member->OnRemovedFromGroup(GetName());
        }
    }
}

std::shared_ptr<GroupableObject> ObjectGroup::GetLastObject() const {
    return _members.empty() ? std::shared_ptr<GroupableObject>() : _members.back();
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
    return std::dynamic_pointer_cast<Performer>(_members[i]);
}

std::shared_ptr<Performer> ObjectGroup::GetLastPerformer() const {
    if (_members.empty()) {
        return {};
    }
    return GetPerformerAt(GetCount() - 1);
}

bool ObjectGroup::Contains(std::string name) const {
    return std::any_of(_members.begin(), _members.end(),
                       [&](const auto& member) { return member && member->GetName() == name; });
}

bool ObjectGroup::AddMembersOf(const Group& other) {
    bool allAdded = true;
    const int count = other.GetCount();
    for (int i = 0; i < count; ++i) {
        if (!Add(other.GetObjectAt(i))) {
            allAdded = false;
        }
    }
    return allAdded;
}

bool ObjectGroup::Add(std::shared_ptr<GroupableObject> obj) {
    if (!obj || Contains(obj->GetName())) {
        return false;
    }
    if (GetTrackMembership()) {
        obj->OnAddedToGroup(GetName());
    }
    obj->InsertOwningGroup(this);
    _members.push_back(std::move(obj));
    return true;
}

bool ObjectGroup::RemoveAt(int i) {
    if (i < 0 || i >= GetCount()) {
        return false;
    }
    std::shared_ptr<GroupableObject> member = _members[i];
    if (GetTrackMembership() && member) {
        member->OnRemovedFromGroup(GetName());
    }
    EraseAt(i);
    return true;
}

bool ObjectGroup::Remove(std::string name) {
    for (int i = 0; i < GetCount(); ++i) {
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

void ObjectGroup::RotateStartTo(int i) {
    const int count = GetCount();
    if (i < 0) {
        i += count;
    }
    if (i >= 0 && i < count) {
        std::rotate(_members.begin(), _members.begin() + i, _members.end());
    }
}

void ObjectGroup::RemoveExpired(bool /*remove*/) {
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!_members[i]) {
            _members.erase(_members.begin() + i);
        }
    }
}

void ObjectGroup::CopyFrom(const Group& other) { Group::CopyFrom(other); }

void ObjectGroup::EraseAt(int i) {
    if (i < 0 || i >= GetCount()) {
        return;
    }
    if (_members[i]) {
        _members[i]->EraseOwningGroup(this);
    }
    _members.erase(_members.begin() + i);
}
