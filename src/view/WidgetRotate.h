#pragma once

#include "foundation/VECTOR3.h"

// The on-canvas rotate handle (stand-in: its centre and angle).
class WidgetRotate {
public:
    const VECTOR3& GetCentre() const { return _centre; }
    void SetCentre(const VECTOR3& centre) { _centre = centre; }
    double GetAngle() const { return _angle; }
    // Returns the change of angle.
    double SetAngle(double angle) {
        const double change = angle - _angle;
        _angle = angle;
        return change;
    }

private:
    double _angle = 0.0;
    VECTOR3 _centre;
};
