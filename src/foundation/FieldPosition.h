#pragma once

#include "foundation/Position.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <boost/serialization/void_cast.hpp>

// A point on the field, the one concrete kind of Position.
class FieldPosition : public Position {
public:
    FieldPosition() = default;
    FieldPosition(float x, float y) : _position(x, y, 0.0f) {}

    VECTOR3& GetPosition() override { return _position; }
    const VECTOR3& GetPosition() const override { return _position; }
    void SetPosition(const VECTOR3& position) override { _position = position; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        // The record holds no Position part; only the cast is registered so that
        // it can be written and read through a Position pointer.
        boost::serialization::void_cast_register<FieldPosition, Position>();
        ar& _position[0];
        ar& _position[1];
        ar& _position[2];
    }

private:
    VECTOR3 _position;
};

BOOST_CLASS_VERSION(FieldPosition, 0)
BOOST_CLASS_TRACKING(FieldPosition, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY(FieldPosition)
