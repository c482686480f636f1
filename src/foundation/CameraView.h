#pragma once

#include "foundation/VECTOR3.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

// A saved camera position: the eye and the point it looks at.
class CameraView {
public:
    // The overhead view the settings start with.
    CameraView() : _location(0.0f, -0.1f, 21.0f), _focus(0.0f, 0.0f, 0.0f) {}
    CameraView(const VECTOR3& location, const VECTOR3& focus) : _location(location), _focus(focus) {}

    const VECTOR3& GetLocation() const { return _location; }
    const VECTOR3& GetFocus() const { return _focus; }
    void SetLocation(const VECTOR3& location) { _location = location; }
    void SetFocus(const VECTOR3& focus) { _focus = focus; }

    bool operator==(const CameraView& other) const { return _location == other._location && _focus == other._focus; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _location;
        ar& _focus;
    }

private:
    VECTOR3 _location;
    VECTOR3 _focus;
};

BOOST_CLASS_VERSION(CameraView, 0)
BOOST_CLASS_TRACKING(CameraView, boost::serialization::track_never)
