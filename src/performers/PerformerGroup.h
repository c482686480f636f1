/*
 * Declares a group that keeps its members in one vector, _items, in an order callers can
 * rearrange. Since the group does not own them, a performer can be destroyed while its item
 * remains, and lookups that return a performer may then come back empty. Positions are int indices
 * from 0 to GetCount() - 1, and they shift when an item is erased or the order changes.
 */
#pragma once

#include "performers/Group.h"
#include "performers/GroupItem.h"

#include <memory>
#include <string>
#include <vector>

// A group of performers, held by weak reference with the name each had when added.
class PerformerGroup : public Group {
public:
    PerformerGroup(std::string name, bool trackMembership, bool fromSet);
    explicit PerformerGroup(const Group& other);
    // Written out because the constructor from Group does not count as a copy constructor: the
    // generated one would copy _items directly and skip AddMembersOf.
    PerformerGroup(const PerformerGroup& other) : PerformerGroup(static_cast<const Group&>(other)) {}
    ~PerformerGroup() override;

    std::shared_ptr<GroupableObject> GetObjectAt(int i) const override;
    bool IsEmpty() const override { return _items.empty(); }
    std::shared_ptr<GroupableObject> GetObjectByName(std::string name) const override;
    std::shared_ptr<Performer> GetPerformerAt(int i) const override;
    bool Contains(std::string name) const override;
    bool Add(std::shared_ptr<GroupableObject> obj) override;
    // Adds a performer the caller knows is not a member yet (no search by name).
    void AddDistinct(const std::shared_ptr<Performer>& performer);
    void Reserve(size_t count) { _items.reserve(count); }
    bool Remove(std::string name) override;
    void Reverse() override;
    void RotateStartTo(int i) override;
    // Signed, so GetCount() - 1 is -1 for an empty group and the bounds test in SwapWithNext
    // rejects every index.
    int GetCount() const override { return static_cast<int>(_items.size()); }
    void RemoveExpired(bool remove) override;
    void EraseAt(int i) override;

    std::shared_ptr<Performer> GetPerformerByName(std::string name) const;
    void SwapWithPrevious(int i);
    void SwapWithNext(int i);
    void OrderEvenThenOdd();
    void OrderEvenThenOddBack();
    void SortByX();
    void SortByY();

    // Iteration yields the raw items, including those whose performer is gone, so lock before use.
    std::vector<GroupItem>::iterator begin() { return _items.begin(); }
    std::vector<GroupItem>::iterator end() { return _items.end(); }
    std::vector<GroupItem>::const_iterator begin() const { return _items.begin(); }
    std::vector<GroupItem>::const_iterator end() const { return _items.end(); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

private:
    void prv_SortByAxis(int axis);

    std::vector<GroupItem> _items;
};

BOOST_CLASS_VERSION(PerformerGroup, 0)
BOOST_CLASS_TRACKING(PerformerGroup, boost::serialization::track_never)

#include <boost/serialization/base_object.hpp>
#include <wx/log.h>

template <class Archive>
void PerformerGroup::serialize(Archive& ar, const unsigned int /*version*/) {
    // Both branches archive just the Group part and differ only in the log lines; _items is not
    // archived here directly.
    if constexpr (Archive::is_loading::value) {
        wxLogStatus("1 PerformerGroup::Load");
        ar& boost::serialization::base_object<Group>(*this);
        wxLogStatus("        9 PerformerGroup::Load");
    } else {
        ar& boost::serialization::base_object<Group>(*this);
    }
}
