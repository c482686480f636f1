#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"

class wxDC;

// The prop object a prop performer carries (stand-in: the standing height it raises a performer to).
class PropBase {
public:
    virtual ~PropBase() = default;
    // Height of the prop's surface at point, for a carrier at origin turned by angle degrees.
    virtual float GetStandingHeight(const VECTOR3& /*point*/, const VECTOR3& /*origin*/, float /*angle*/) const {
        return 0.0f;
    }
    // The prop in the field view at the origin of the current matrix (stand-in: nothing).
    virtual void Draw3D(unsigned int /*renderMode*/, bool /*selected*/, const VECTOR4& /*colour*/,
                        float /*lineWidth*/) {}
    // The prop's footprint on a page at the page point, turned by angle (stand-in: nothing).
    virtual void Draw2D(wxDC& /*dc*/, bool /*printing*/, bool /*selected*/, float /*angle*/, const VECTOR2& /*point*/) {
    }
};
