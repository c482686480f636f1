#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

class wxDC;

// An object a prop performer carries on the field: one prop or a group of them.
// Its position and angle are relative to the performer carrying it.
class PropBase {
public:
    virtual ~PropBase() = default;
    virtual void FromJson(const JsonValue& value) = 0;
    // The footprint on a page: point is where the carrier stands (page units), angle its turn.
    virtual void Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) = 0;
    virtual void Draw3D(unsigned int renderMode, bool highlight, const VECTOR4& colour, float lineWidth) = 0;
    // Appends one object per prop to parent["props"].
    virtual void ToJson(JsonValue& parent) const = 0;
    virtual int GetPropKind() const = 0;
    // Height of the prop's surface at point, for a carrier at origin turned by angle degrees.
    virtual float GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const = 0;
    virtual bool IsMulti() const = 0;
    virtual bool IsStandable() const = 0;
    virtual void SetStandable(bool standable) = 0;
    // A copy of the same kind (no loaded model: a copied model prop loads it when its type is set again).
    virtual PropBase* ClonePropBase() const = 0;

    template <class Archive>
    void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(PropBase)
BOOST_CLASS_VERSION(PropBase, 4)
BOOST_CLASS_TRACKING(PropBase, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(PropBase, "PropBase")
