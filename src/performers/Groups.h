/*
 * Holds groups through unique_ptr and hands out plain pointers to them, so a pointer from
 * FindGroup or GetGroupList must not be deleted by its receiver. Edits address a group by name.
 * The tracking default comes from the constructor and can be read back with GetDefaultTracking.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

class Group;
class GroupableObject;
class Performer;

// A registry that owns groups and finds them by name (the first of a name wins).
class Groups {
public:
    explicit Groups(bool defaultTracking);
    Groups(const Groups&) = delete;
    Groups& operator=(const Groups&) = delete;
    // Defined out of line, since Group is only declared here and the unique_ptrs need its full
    // type to delete it.
    ~Groups();

    Group* FindGroup(std::string name) const;
    void AddGroup(Group* group);
    int GetGroupCount() const { return static_cast<int>(_groupList.size()); }
    std::vector<Group*> GetGroupList() const;
    int GetGroupMemberCount(std::string name) const;

    bool AddToObjectGroup(std::shared_ptr<GroupableObject> obj, std::string name);
    bool AddToPerformerGroup(std::shared_ptr<Performer> p, std::string name);
    bool AddGroupToPerformerGroup(const Group* source, std::string name);
    bool CopyGroup(const Group* source, std::string name);
    void DeleteGroup(const std::string& name, bool isCopy);
    void DeleteAllGroups(bool isCopy);
    void RemoveFromGroup(const std::string& memberName, const std::string& groupName, bool isCopy);
    void RemoveGroupFromGroup(const std::string& targetName, const std::string& sourceName, bool isCopy);
    void SetTrackMembership(bool value, bool applyToAll);
    bool GetDefaultTracking() const { return _defaultTracking; }
    // Exchanges the groups of two registries (their tracking defaults stay).
    void SwapGroups(Groups& other) { _groupList.swap(other._groupList); }

private:
    // Swapping this vector hands over ownership without moving a Group, so pointers held outside
    // keep their target.
    std::vector<std::unique_ptr<Group>> _groupList;
    bool _defaultTracking;
};
