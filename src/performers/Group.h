#pragma once

#include "foundation/VECTOR4.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/string.hpp>
#include <wx/tracker.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class GroupableObject;
class GroupData;
class Performer;

// A named, ordered group of objects with a description, three flags and a colour.
// Its archive record holds the settings only; owners write the member names beside it.
// What reads or edits the members through the calls below alone is written here once;
// each kind of group holds its members in its own way.
class Group : public wxTrackerNode {
public:
    enum { TYPE_OBJECT = 0, TYPE_PERFORMER = 1 };

    Group(int type, std::string name, bool isCopy, bool trackMembership, bool fromSet);
    Group(const Group& other);
    Group& operator=(const Group&) = delete;
    ~Group() override;

    void OnObjectDestroy() override;

    virtual std::shared_ptr<GroupableObject> GetObjectAt(int i) const = 0;
    // From the last member to the first: each is erased, then told when membership is tracked.
    virtual void RemoveAll();
    virtual bool IsEmpty() const = 0;
    virtual std::shared_ptr<GroupableObject> GetLastObject() const;
    virtual std::shared_ptr<GroupableObject> GetObjectByName(std::string name) const = 0;
    virtual std::shared_ptr<Performer> GetPerformerAt(int i) const = 0;
    virtual std::shared_ptr<Performer> GetLastPerformer() const;
    virtual bool Contains(std::string name) const = 0;
    // False when one of the other group's members was refused; the rest are added all the same.
    virtual bool AddMembersOf(const Group& other);
    virtual bool Add(std::shared_ptr<GroupableObject> obj) = 0;
    // The member is told before it is erased; false when i is out of range.
    virtual bool RemoveAt(int i);
    virtual bool Remove(std::string name) = 0;
    virtual void Reverse() = 0;
    virtual void RotateStartTo(int i) = 0;
    virtual int GetCount() const = 0;
    virtual void RemoveExpired(bool remove) = 0;
    virtual void CopyFrom(const Group& other);
    virtual void EraseAt(int i) = 0;

    int GetType() const { return _type; }
    std::string GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string GetDescription() const { return _description; }
    void SetDescription(std::string description) { _description = std::move(description); }
    bool GetIsCopy() const { return _isCopy; }
    void SetIsCopy(bool isCopy) { _isCopy = isCopy; }
    bool GetTrackMembership() const { return _trackMembership; }
    void SetTrackMembership(bool track) { _trackMembership = track; }
    bool IsFromSet() const { return _fromSet; }
    void SetFromSet(bool fromSet) { _fromSet = fromSet; }
    VECTOR4 GetColour() const { return _colour; }
    void SetColour(const VECTOR4& colour) { _colour = colour; }
    void CopySettingsFrom(const GroupData& data);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _name;
        ar& _description;
        ar& _isCopy;
        ar& _trackMembership;
        ar& _fromSet;
        ar& _colour;
    }

protected:
    // The settings alone, as the end of CopyFrom takes them.
    void prv_CopySettings(const Group& other);
    // A member being added learns of the group: its name when membership is tracked, and the group itself.
    void prv_Join(GroupableObject& member);
    // Member i comes first, the order otherwise kept; a negative i counts from the end.
    template <class Item>
    static void prv_RotateStartTo(std::vector<Item>& members, int i) {
        const int count = static_cast<int>(members.size());
        if (i < 0) {
            i += count;
        }
        if (i >= 0 && i < count) {
            std::rotate(members.begin(), members.begin() + i, members.end());
        }
    }

private:
    int _type;
    std::string _name;
    std::string _description;
    bool _isCopy;
    bool _trackMembership;
    bool _fromSet;
    VECTOR4 _colour{0.0f, 0.0f, 1.0f, 1.0f};
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Group)
BOOST_CLASS_VERSION(Group, 0)
BOOST_CLASS_TRACKING(Group, boost::serialization::track_never)
