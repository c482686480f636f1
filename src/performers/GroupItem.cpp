/*
 * Pairs a weak performer reference with a stored name, so an entry can outlive its performer and
 * later find a successor through the performer list.
 */
#include "performers/GroupItem.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

GroupItem::GroupItem(const std::shared_ptr<Performer>& p) { SetFrom(p); }

GroupItem& GroupItem::operator=(const GroupItem& other) {
    if (this != &other) {
        performer = other.performer;
        name = other.name;
    }
    return *this;
}

bool GroupItem::SetFrom(const std::shared_ptr<Performer>& p) {
    performer = p;
    if (p) {
        name = p->GetName();
        return true;
    }
    name.clear();
    return false;
}

bool GroupItem::Relink() {
    // A live performer is kept even after a rename. An empty name, as SetFrom leaves for null, is
    // not searched for.
    if (performer.expired() && !name.empty()) {
        std::shared_ptr<Performer> found = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
        if (found) {
            performer = found;
        }
    }
    return IsValid();
}
