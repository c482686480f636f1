#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <string>
#include <vector>

// A performer's record for one subset of a set: from this subset on, the form it
// stands in, the groups it belongs to and where its label is drawn.
class PerformerSubsetData {
public:
    explicit PerformerSubsetData(int subset = 0) : _subset(subset) {}

    int GetSubset() const { return _subset; }
    void SetSubset(int subset) { _subset = subset; }
    void ShiftSubset(int n) { _subset += n; }

    const std::string& GetFormName() const { return _formName; }
    void SetFormName(std::string name) { _formName = std::move(name); }

    const std::vector<std::string>& GetGroups() const { return _groups; }
    void SetGroups(std::vector<std::string> groups) { _groups = std::move(groups); }

    VECTOR2 GetLabelDirection() const { return _labelDirection; }
    void SetLabelDirection(const VECTOR2& direction) { _labelDirection = direction; }
    float GetLabelLength() const { return _labelLength; }
    void SetLabelLength(float length) { _labelLength = length; }
    void SetLabel(const VECTOR2& direction, float length) {
        _labelDirection = direction;
        _labelLength = length;
    }
    VECTOR2 GetLabelOffset() const { return _labelDirection * _labelLength; }

    // The record's keys live in the JSON object of the first move of its subset.
    void EmitJson(JsonValue& target) const;
    void ConvertJson(const JsonValue& source);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _subset;
        ar& _formName;
        ar& _groups;
        ar& _labelDirection;
        ar& _labelLength;
    }

private:
    int _subset = 0;
    std::string _formName;
    std::vector<std::string> _groups;
    VECTOR2 _labelDirection;
    float _labelLength = 0.0f;
};

BOOST_CLASS_VERSION(PerformerSubsetData, 0)
BOOST_CLASS_TRACKING(PerformerSubsetData, boost::serialization::track_never)
