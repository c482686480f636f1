/*
 * Keeps an ordered list of weakly held performers, each found by the name stored in its item. Add
 * turns away nulls, duplicate names and objects that are not performers, then hands over to
 * AddDistinct, which joins the performer to the group before storing it. Remove and RemoveExpired
 * take items out through EraseAt, so a living performer's link back to the group goes with its
 * item. The reordering methods touch only _items and leave membership alone.
 */
#include "performers/PerformerGroup.h"

#include "performers/Performer.h"

#include <algorithm>

PerformerGroup::PerformerGroup(std::string name, bool trackMembership, bool fromSet)
    : Group(TYPE_PERFORMER, std::move(name), false, trackMembership, fromSet) {}

PerformerGroup::PerformerGroup(const Group& other) : Group(other) { AddMembersOf(other); }

// RemoveAll runs here because _items and this class's overrides still exist; by the time ~Group
// runs, both are gone.
PerformerGroup::~PerformerGroup() { Group::RemoveAll(); }

std::shared_ptr<GroupableObject> PerformerGroup::GetObjectAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        return {};
    }
    return _items[i].performer.lock();
}

std::shared_ptr<GroupableObject> PerformerGroup::GetObjectByName(std::string name) const {
    return GetPerformerByName(std::move(name));
}

// Empty both for an index out of range and for a member that no longer exists, so test the result
// even when i is below GetCount().
std::shared_ptr<Performer> PerformerGroup::GetPerformerAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        return {};
    }
    return _items[i].performer.lock();
}

bool PerformerGroup::Contains(std::string name) const {
    return std::any_of(_items.begin(), _items.end(), [&](const GroupItem& item) { return item.name == name; });
}

bool PerformerGroup::Add(std::shared_ptr<GroupableObject> obj) {
    if (!obj || Contains(obj->GetName())) {
        return false;
    }
    // Only performers can be weakly held here; anything else is refused.
    std::shared_ptr<Performer> performer = std::dynamic_pointer_cast<Performer>(obj);
    if (!performer) {
        return false;
    }
    AddDistinct(performer);
    return true;
}

void PerformerGroup::AddDistinct(const std::shared_ptr<Performer>& performer) {
    if (!performer) {
        return;
    }
    prv_Join(*performer);
    _items.emplace_back(performer);
}

bool PerformerGroup::Remove(std::string name) {
    for (int i = 0; i < GetCount(); ++i) {
        if (_items[i].name == name) {
            std::shared_ptr<Performer> member = _items[i].performer.lock();
            // Only a living member of a tracking group hears of the removal; EraseAt drops a
            // living member's owning link whether or not the group tracks.
            if (member && GetTrackMembership()) {
                member->OnRemovedFromGroup(GetName());
            }
            EraseAt(i);
            return true;
        }
    }
    return false;
}

void PerformerGroup::Reverse() { std::reverse(_items.begin(), _items.end()); }

void PerformerGroup::RotateStartTo(int i) { prv_RotateStartTo(_items, i); }

void PerformerGroup::RemoveExpired(bool remove) {
    for (int i = 0; i < GetCount();) {
        // Relink runs on each item even when remove is false. After an erase the next item has
        // moved into slot i, so i advances only when the item stays.
        if (!_items[i].Relink() && remove) {
            EraseAt(i);
        } else {
            ++i;
        }
    }
}

void PerformerGroup::EraseAt(int i) {
    if (i < 0 || i >= GetCount()) {
        return;
    }
    if (std::shared_ptr<Performer> member = _items[i].performer.lock()) {
        member->EraseOwningGroup(this);
    }
    _items.erase(_items.begin() + i);
}

std::shared_ptr<Performer> PerformerGroup::GetPerformerByName(std::string name) const {
    for (const GroupItem& item : _items) {
        if (item.name == name) {
            return item.performer.lock();
        }
    }
    return {};
}

void PerformerGroup::SwapWithPrevious(int i) {
    if (i > 0 && i < GetCount()) {
        std::swap(_items[i - 1], _items[i]);
    }
}

void PerformerGroup::SwapWithNext(int i) {
    if (i >= 0 && i < GetCount() - 1) {
        std::swap(_items[i], _items[i + 1]);
    }
}

void PerformerGroup::OrderEvenThenOdd() {
    if (GetCount() < 3) {
        return;
    }
    // Five items A B C D E become A C E B D; with fewer than three the order would not change.
    std::vector<GroupItem> ordered;
    ordered.reserve(_items.size());
    for (size_t i = 0; i < _items.size(); i += 2) ordered.push_back(_items[i]);
    for (size_t i = 1; i < _items.size(); i += 2) ordered.push_back(_items[i]);
    _items.swap(ordered);
}

void PerformerGroup::OrderEvenThenOddBack() {
    const int count = GetCount();
    if (count < 3) {
        return;
    }
    std::vector<GroupItem> ordered;
    ordered.reserve(_items.size());
    for (int i = 0; i < count; i += 2) ordered.push_back(_items[i]);
    // The highest odd index: 5 for six items, 3 for five, so A B C D E become A C E D B.
    const int lastOdd = (count % 2 == 0) ? count - 1 : count - 2;
    for (int i = lastOdd; i >= 1; i -= 2) ordered.push_back(_items[i]);
    _items.swap(ordered);
}

void PerformerGroup::prv_SortByAxis(int axis) {
    // Ascending, and stable so that performers level on this axis keep their present order.
    std::stable_sort(_items.begin(), _items.end(), [axis](const GroupItem& a, const GroupItem& b) {
        std::shared_ptr<Performer> pa = a.performer.lock();
        std::shared_ptr<Performer> pb = b.performer.lock();
        if (!pa || !pb) {
            return false;
        }
        return pa->GetPosition()[axis] < pb->GetPosition()[axis];
    });
}

void PerformerGroup::SortByX() { prv_SortByAxis(0); }

void PerformerGroup::SortByY() { prv_SortByAxis(1); }
