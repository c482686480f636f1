/*
 * Moves, turns and mirrors a centre, an angle and a handle, and carries points along on drags and
 * turns. The handle follows from the other two, so a method that changes either must place it
 * again. Flip instead mirrors the handle itself and leaves points to the caller.
 */
#include "forms/WidgetRotate.h"

#include <cmath>

namespace {
// Distance of the turning handle from the centre (the real widget scales it with the zoom).
constexpr float kWidgetRotateHandleDistance = 1.0f;
}  // namespace

WidgetRotate::WidgetRotate(double angle) : _angle(angle) { prv_PlaceHandle(); }

void WidgetRotate::prv_PlaceHandle() {
    _handle = _centre + RotateDegrees(VECTOR2(kWidgetRotateHandleDistance, 0.0f), _angle - 90.0);
}

void WidgetRotate::SetCentre(const VECTOR2& centre) {
    _centre = centre;
    prv_PlaceHandle();
}

// No points turn here. Handing the result to RotatePoints would add the change to the angle a
// second time.
double WidgetRotate::SetAngle(double degrees) {
    const double change = degrees - _angle;
    _angle = degrees;
    prv_PlaceHandle();
    return change;
}

wxString WidgetRotate::GetAngleText() const { return wxString::Format("Rotate: %4.2f", _angle); }

void WidgetRotate::MoveHandle(const VECTOR3& point, int part, std::vector<VECTOR3*>* points) {
    const VECTOR2 target(point[0], point[1]);
    if (part == PICK_CENTRE) {
        const VECTOR2 offset = target - _centre;
        if (points) {
            for (VECTOR3* p : *points) {
                (*p)[0] += offset[0];
                (*p)[1] += offset[1];
            }
        }
        SetCentre(target);
        return;
    }
    // The 90 added here undoes the 90 taken off in prv_PlaceHandle. The change has to be worked
    // out before _angle is overwritten.
    const double angle = GetAngleDegrees(target - _centre) + 90.0;
    const double change = angle - _angle;
    _angle = angle;
    prv_PlaceHandle();
    if (points) {
        for (VECTOR3* p : *points) {
            const VECTOR2 turned = RotateDegrees(VECTOR2((*p)[0], (*p)[1]) - _centre, change) + _centre;
            (*p)[0] = turned[0];
            (*p)[1] = turned[1];
        }
    }
}

void WidgetRotate::RotatePoints(double degrees, const std::vector<VECTOR3*>& points) {
    for (VECTOR3* p : points) {
        const VECTOR2 turned = RotateDegrees(VECTOR2((*p)[0], (*p)[1]) - _centre, degrees) + _centre;
        (*p)[0] = turned[0];
        (*p)[1] = turned[1];
    }
    _angle += degrees;
    prv_PlaceHandle();
}

void WidgetRotate::Flip(int axis, const VECTOR3* centre) {
    // Without a given centre the widget mirrors about its own, which then stays where it is.
    const float c = centre ? (*centre)[axis] : _centre[axis];
    _centre[axis] = 2.0f * c - _centre[axis];
    _handle[axis] = 2.0f * c - _handle[axis];
    if (axis == 0) {
        _angle = 360.0 - _angle;
    } else {
        // Both branches keep an angle from 0 to 360 within that range: 30 gives 150 and 200 gives
        // 340.
        _angle = _angle <= 180.0 ? 180.0 - _angle : 540.0 - _angle;
    }
}
