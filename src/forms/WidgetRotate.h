#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <vector>

// The on-canvas rotate handle (stand-in: angle, centre and turning handle, the
// drags and turns the forms apply through it, and its archive record).
class WidgetRotate {
public:
    enum { PICK_WIDGET = 902, PICK_CENTRE = 903, PICK_HANDLE = 904 };

    explicit WidgetRotate(double angle = 0.0);
    WidgetRotate(const WidgetRotate&) = default;
    WidgetRotate& operator=(const WidgetRotate&) = default;

    double GetAngle() const { return _angle; }
    VECTOR2 GetCentre() const { return _centre; }
    VECTOR2 GetHandle() const { return _handle; }
    void SetCentre(const VECTOR2& centre);
    // Returns the change of angle.
    double SetAngle(double degrees);
    wxString GetAngleText() const;

    // The points are rewritten in place (x and y).
    void MoveHandle(const VECTOR3& point, int part, std::vector<VECTOR3*>* points = nullptr);
    void RotatePoints(double degrees, const std::vector<VECTOR3*>& points);
    void Flip(int axis, const VECTOR3* centre = nullptr);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _angle;
        ar& _centre;
        ar& _handle;
    }

private:
    void prv_PlaceHandle();

    double _angle = 0.0;
    VECTOR2 _centre;
    VECTOR2 _handle;
};

BOOST_CLASS_VERSION(WidgetRotate, 0)
BOOST_CLASS_TRACKING(WidgetRotate, boost::serialization::track_never)
