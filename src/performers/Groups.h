#pragma once

#include <memory>
#include <string>
#include <vector>

class Group;
class Performer;

// A registry that owns groups and finds them by name (stand-in: what the count-event tally uses).
class Groups {
public:
    explicit Groups(bool defaultTracking) : _defaultTracking(defaultTracking) {}
    Groups(const Groups&) = delete;
    Groups& operator=(const Groups&) = delete;
    ~Groups();

    Group* FindGroup(std::string name) const;
    void AddGroup(Group* group);
    int GetGroupCount() const { return static_cast<int>(_groupList.size()); }
    int GetGroupMemberCount(std::string name) const;
    bool AddToPerformerGroup(std::shared_ptr<Performer> p, std::string name);

private:
    std::vector<Group*> _groupList;
    bool _defaultTracking;
};
