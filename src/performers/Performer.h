#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "performers/GroupableObject.h"

#include <map>
#include <set>
#include <string>
#include <utility>

// A performer (stand-in: its name, current position and the names of the groups
// that hold it, and per set and subset the form it stands on, its position and label).
class Performer : public GroupableObject {
public:
    explicit Performer(std::string name) : GroupableObject(std::move(name)) {}

    void OnAddedToGroup(std::string groupName) override { _groupNames.insert(std::move(groupName)); }
    void OnRemovedFromGroup(std::string groupName) override { _groupNames.erase(groupName); }

    const std::set<std::string>& GetGroupNames() const { return _groupNames; }
    VECTOR3 GetPosition() const { return _position; }
    void SetPosition(const VECTOR3& position) { _position = position; }

    // Form membership per subset record, read from the form's name.
    bool SetFormW(std::string formName);
    void RemoveFormWithName(std::string formName);
    bool IsOnForm(std::string formName) const;
    std::string GetFormName(int set, int subset) const;
    void SetFieldPosition(const VECTOR3& position, int set, int subset);
    void MoveToSubsetStart(int set, int subset);
    void SetLabelVector(VECTOR2 direction, float length, int set, int subset);
    bool IsSelected() const { return _selected; }

    // The label direction of a subset record.
    VECTOR2 GetLabelDirection(int set, int subset) const;

private:
    struct SubsetRecord {
        std::string formName;
        VECTOR3 position;
        VECTOR2 label;
        float labelLength = 0.0f;
    };

    std::set<std::string> _groupNames;
    VECTOR3 _position;
    bool _selected = false;
    std::map<std::pair<int, int>, SubsetRecord> _records;
};
