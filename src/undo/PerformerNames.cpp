/*
 * Turns a group into a list of names and later looks those names up to build a fresh group, so no
 * performer is kept alive here.
 */
#include "undo/PerformerNames.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

PerformerNames::PerformerNames(const Group* group) {
    if (!group) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            _names.push_back(performer->GetName());
        }
    }
}

std::unique_ptr<PerformerGroup> PerformerNames::MakeGroup() const {
    auto group = std::make_unique<PerformerGroup>("", false, false);
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (const std::string& name : _names) {
        // A name without a performer is left out, so the group can be smaller than the list.
        if (std::shared_ptr<Performer> performer = list->GetPerformerByName(name)) {
            group->Add(performer);
        }
    }
    return group;
}
