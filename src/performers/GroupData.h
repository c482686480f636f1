/*
 * Carries group settings between an archive and Group::CopySettingsFrom, with defaults until
 * loading overwrites them.
 */
#pragma once

#include "foundation/VECTOR4.h"

#include <boost/serialization/string.hpp>

#include <string>

// A group's settings as older drill files store them.
class GroupData {
public:
    std::string name;
    std::string description;
    bool isCopy = false;
    bool trackMembership = true;
    bool fromSet = false;
    VECTOR4 colour{0.0f, 0.0f, 1.0f, 1.0f};

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        // The order is the archive layout, the same as in Group::serialize; reordering the fields
        // would misread stored records.
        ar& name;
        ar& description;
        ar& isCopy;
        ar& trackMembership;
        ar& fromSet;
        ar& colour;
    }
};

BOOST_CLASS_VERSION(GroupData, 0)
BOOST_CLASS_TRACKING(GroupData, boost::serialization::track_never)
