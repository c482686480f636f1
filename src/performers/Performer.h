#pragma once

#include "foundation/VECTOR3.h"
#include "performers/GroupableObject.h"

#include <set>
#include <string>

// A performer (stand-in: its name, current position and the names of the groups
// that hold it, as far as sets and groups use them).
class Performer : public GroupableObject {
public:
    explicit Performer(std::string name) : GroupableObject(std::move(name)) {}

    void OnAddedToGroup(std::string groupName) override { _groupNames.insert(std::move(groupName)); }
    void OnRemovedFromGroup(std::string groupName) override { _groupNames.erase(groupName); }

    const std::set<std::string>& GetGroupNames() const { return _groupNames; }
    VECTOR3 GetPosition() const { return _position; }
    void SetPosition(const VECTOR3& position) { _position = position; }

private:
    std::set<std::string> _groupNames;
    VECTOR3 _position;
};
