/*
 * Declares a prop that holds single props and answers for them through the PropBase interface. The
 * group owns its parts; GetProp only lends one out, and that pointer dies when the part is
 * removed, cleared or replaced by a copy or a load. Indexes run from 0 to GetPropCount() - 1, and
 * others give null or change nothing.
 */
#pragma once

#include "props/Prop.h"
#include "props/PropBase.h"

#include <boost/serialization/split_member.hpp>

#include <memory>
#include <vector>

// A group of props handled as one: each part keeps its own place on the carrier.
class PropMulti : public PropBase {
public:
    PropMulti() = default;
    PropMulti(const PropMulti& other);
    PropMulti& operator=(const PropMulti& other);
    ~PropMulti() override;

    // Appends one new part per element of the array.
    void FromJson(const JsonValue& value) override;
    void Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) override;
    void Draw3D(unsigned int renderMode, bool highlight, const VECTOR4& colour, float lineWidth) override;
    void ToJson(JsonValue& parent) const override;
    int GetPropKind() const override { return 1; }
    float GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const override;
    bool IsMulti() const override { return true; }
    // The first part speaks for the group, and the empty test keeps front() from being called on
    // no parts.
    bool IsStandable() const override { return !_parts.empty() && _parts.front()->IsStandable(); }
    void SetStandable(bool standable) override;
    // The caller owns the returned deep copy.
    PropBase* ClonePropBase() const override { return new PropMulti(*this); }

    // Takes ownership of the part.
    void AddProp(Prop* prop, float angle, const VECTOR3& position);
    void RemovePropAt(int index);
    Prop* GetProp(int index) const;
    int GetPropCount() const { return static_cast<int>(_parts.size()); }
    void CopyParts(const PropMulti& other);
    void ClearParts();

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // No entry may be null, as the loops call through each one unchecked.
    std::vector<std::unique_ptr<Prop>> _parts;
};

BOOST_CLASS_VERSION(PropMulti, 0)
BOOST_CLASS_TRACKING(PropMulti, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(PropMulti, "PropMulti")
