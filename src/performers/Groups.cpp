#include "performers/Groups.h"

#include "performers/Performer.h"
#include "performers/PerformerGroup.h"

Groups::~Groups() {
    for (Group* group : _groupList) delete group;
}

Group* Groups::FindGroup(std::string name) const {
    for (Group* group : _groupList) {
        if (group->GetName() == name) {
            return group;
        }
    }
    return nullptr;
}

void Groups::AddGroup(Group* group) { _groupList.push_back(group); }

int Groups::GetGroupMemberCount(std::string name) const {
    const Group* group = FindGroup(name);
    return group != nullptr ? group->GetCount() : 0;
}

bool Groups::AddToPerformerGroup(std::shared_ptr<Performer> p, std::string name) {
    if (Group* group = FindGroup(name)) {
        return group->Add(p);
    }
    auto* group = new PerformerGroup(name, _defaultTracking, false);
    group->Add(p);
    _groupList.push_back(group);
    return true;
}
