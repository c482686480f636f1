#pragma once

#include "foundation/VECTOR3.h"

#include <boost/serialization/assume_abstract.hpp>

// Anything with a field position that can be read and set; dots and performers
// own one through this interface and archive it through the pointer.
class Position {
public:
    virtual ~Position() = default;
    virtual VECTOR3& GetPosition() = 0;
    virtual const VECTOR3& GetPosition() const = 0;
    virtual void SetPosition(const VECTOR3& position) = 0;

    template <class Archive>
    void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Position)
