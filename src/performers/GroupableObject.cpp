#include "performers/GroupableObject.h"

#include "performers/Group.h"

GroupableObject::GroupableObject(std::string name) : _name(std::move(name)) {}

// A copy is a new object: it belongs to no group until one adds it.
GroupableObject::GroupableObject(const GroupableObject& other) : wxTrackable(), _name(other._name) {}

GroupableObject& GroupableObject::operator=(const GroupableObject& other) {
    if (this != &other) {
        _name = other._name;
    }
    return *this;
}

GroupableObject::~GroupableObject() {
    // A group's answer never touches this set (see Group::RemoveExpired), but copy
    // it anyway so that a group that does erase cannot invalidate the walk.
    const std::set<Group*> owners = _owningGroups;
    for (Group* group : owners) {
        group->OnObjectDestroy();
    }
}
