#include "performers/Group.h"

#include "performers/GroupData.h"

Group::Group(int type, std::string name, bool isCopy, bool trackMembership, bool fromSet)
    : _type(type), _name(std::move(name)), _isCopy(isCopy), _trackMembership(trackMembership), _fromSet(fromSet) {}

Group::Group(const Group& other)
    : wxTrackerNode(),
      _type(other._type),
      _name(other._name),
      _description(other._description),
      _isCopy(other._isCopy),
      _trackMembership(other._trackMembership),
      _fromSet(other._fromSet),
      _colour(other._colour) {}

Group::~Group() = default;

void Group::OnObjectDestroy() { RemoveExpired(true); }

void Group::CopyFrom(const Group& other) {
    if (&other == this) {
        return;
    }
    RemoveAll();
    // The new members are not told: they are copies of another group's members.
    _trackMembership = false;
    AddMembersOf(other);
    prv_CopySettings(other);
}

void Group::prv_CopySettings(const Group& other) {
    _name = other._name;
    _description = other._description;
    _isCopy = other._isCopy;
    _trackMembership = other._trackMembership;
    _fromSet = other._fromSet;
    _colour = other._colour;
}

void Group::CopySettingsFrom(const GroupData& data) {
    _name = data.name;
    _description = data.description;
    _isCopy = data.isCopy;
    _trackMembership = data.trackMembership;
    _fromSet = data.fromSet;
    _colour = data.colour;
}
