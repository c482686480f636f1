/*
 * Declares the kind of group that holds its objects itself, so a member lives at least as long as
 * its entry here. The vector's order gives the indexes of GetObjectAt and EraseAt.
 */
#pragma once

#include "performers/Group.h"

#include <memory>
#include <string>
#include <vector>

// A group that owns its members (forms, function objects) by shared pointer.
class ObjectGroup : public Group {
public:
    ObjectGroup(std::string name, bool isCopy, bool trackMembership, bool fromSet);
    ~ObjectGroup() override;

    std::shared_ptr<GroupableObject> GetObjectAt(int i) const override;
    bool IsEmpty() const override { return _members.empty(); }
    std::shared_ptr<GroupableObject> GetObjectByName(std::string name) const override;
    std::shared_ptr<Performer> GetPerformerAt(int i) const override;
    bool Contains(std::string name) const override;
    bool Add(std::shared_ptr<GroupableObject> obj) override;
    bool Remove(std::string name) override;
    void Reverse() override;
    void RotateStartTo(int i) override;
    int GetCount() const override { return static_cast<int>(_members.size()); }
    void RemoveExpired(bool remove) override;
    void EraseAt(int i) override;

private:
    // An erase moves later members down one index; null entries are passed over by name searches
    // until RemoveExpired drops them.
    std::vector<std::shared_ptr<GroupableObject>> _members;
};
