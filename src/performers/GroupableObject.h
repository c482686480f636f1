#pragma once

#include <wx/tracker.h>

#include <set>
#include <string>

class Group;

// Anything that can be a member of a group: performers, forms, function objects.
// It knows every group that holds it, so that it can tell them when it dies.
class GroupableObject : public wxTrackable {
public:
    explicit GroupableObject(std::string name = std::string());
    GroupableObject(const GroupableObject& other);
    GroupableObject& operator=(const GroupableObject& other);
    virtual ~GroupableObject();

    virtual const std::string& GetName() const { return _name; }
    virtual void OnAddedToGroup(std::string /*groupName*/) {}
    virtual void OnRemovedFromGroup(std::string /*groupName*/) {}
    virtual void SetName(std::string name) { _name = std::move(name); }

    // Kept by the groups' own add and erase operations.
    void InsertOwningGroup(Group* group) { _owningGroups.insert(group); }
    void EraseOwningGroup(Group* group) { _owningGroups.erase(group); }
    const std::set<Group*>& GetOwningGroups() const { return _owningGroups; }

private:
    std::string _name;
    std::set<Group*> _owningGroups;
};
