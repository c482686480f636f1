#pragma once

#include "foundation/VECTOR4.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/string.hpp>
#include <wx/tracker.h>

#include <memory>
#include <string>

class GroupableObject;
class GroupData;
class Performer;

// A named, ordered group of objects with a description, three flags and a colour.
// Its archive record holds the settings only; owners write the member names beside it.
class Group : public wxTrackerNode {
public:
    enum { TYPE_OBJECT = 0, TYPE_PERFORMER = 1 };

    Group(int type, std::string name, bool isCopy, bool trackMembership, bool fromSet);
    Group(const Group& other);
    Group& operator=(const Group&) = delete;
    ~Group() override;

    void OnObjectDestroy() override;

    virtual std::shared_ptr<GroupableObject> GetObjectAt(int i) const = 0;
    virtual void RemoveAll() = 0;
    virtual bool IsEmpty() const = 0;
    virtual std::shared_ptr<GroupableObject> GetLastObject() const = 0;
    virtual std::shared_ptr<GroupableObject> GetObjectByName(std::string name) const = 0;
    virtual std::shared_ptr<Performer> GetPerformerAt(int i) const = 0;
    virtual std::shared_ptr<Performer> GetLastPerformer() const = 0;
    virtual bool Contains(std::string name) const = 0;
    virtual bool AddMembersOf(const Group& other) = 0;
    virtual bool Add(std::shared_ptr<GroupableObject> obj) = 0;
    virtual bool RemoveAt(int i) = 0;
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
