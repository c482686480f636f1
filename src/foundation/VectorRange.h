#pragma once

#include "foundation/VECTOR3.h"

// A start and an end point, as the camera and view settings keep them.
class VectorRange {
public:
    VectorRange() = default;
    VectorRange(const VECTOR3& start, const VECTOR3& end) : _start(start), _end(end) {}
    VectorRange(const VectorRange&) = default;
    VectorRange& operator=(const VectorRange&) = default;

    VECTOR3 GetStart() const { return _start; }
    VECTOR3 GetEnd() const { return _end; }
    void SetStart(const VECTOR3& start) { _start = start; }
    void SetEnd(const VECTOR3& end) { _end = end; }

private:
    VECTOR3 _start;
    VECTOR3 _end;
};
