#pragma once

#include "foundation/VECTOR3.h"

// Running bounding box of a set of points, kept as its extreme points.
class Extents {
public:
    Extents();

    void Reset();
    void Add(const VECTOR3& p);

    VECTOR3 GetLeft() const { return _left; }
    VECTOR3 GetRight() const { return _right; }
    VECTOR3 GetTop() const { return _top; }
    VECTOR3 GetBottom() const { return _bottom; }
    VECTOR3 GetCentre() const { return _centre; }
    bool IsEmpty() const { return _empty; }

private:
    bool _empty = true;
    VECTOR3 _left;
    VECTOR3 _right;
    VECTOR3 _top;
    VECTOR3 _bottom;
    VECTOR3 _centre;
};
