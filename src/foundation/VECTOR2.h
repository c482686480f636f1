/*
 * A pair of floats with arithmetic, JSON output and Boost archiving, used for points and offsets
 * in the plane. It converts to and from VECTOR3, whose z is dropped on the way in. Nothing checks
 * indexes or divisors, so callers must keep them valid.
 */
#pragma once

#include "foundation/JsonValue.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

// Only declared here, because VECTOR3.h includes this header and needs the full VECTOR2.
class VECTOR3;

class VECTOR2 {
public:
    VECTOR2() = default;
    VECTOR2(float x, float y) : _v{x, y} {}
    VECTOR2(const VECTOR2&) = default;
    explicit VECTOR2(const VECTOR3& v);

    void Set(float x, float y) {
        _v[0] = x;
        _v[1] = y;
    }

    VECTOR2& operator=(const VECTOR2&) = default;
    VECTOR2& operator=(const VECTOR3& v);

    // Exact float comparison with no tolerance, so two results reached by different arithmetic may
    // differ.
    bool operator==(const VECTOR2& v) const { return _v[0] == v._v[0] && _v[1] == v._v[1]; }

    VECTOR2& operator+=(const VECTOR2& v) {
        _v[0] += v._v[0];
        _v[1] += v._v[1];
        return *this;
    }
    VECTOR2& operator-=(const VECTOR2& v) {
        _v[0] -= v._v[0];
        _v[1] -= v._v[1];
        return *this;
    }
    VECTOR2& operator*=(const float& s) {
        _v[0] *= s;
        _v[1] *= s;
        return *this;
    }
    VECTOR2& operator/=(const float& s) {
        _v[0] /= s;
        _v[1] /= s;
        return *this;
    }
    VECTOR2 operator+(const VECTOR2& v) const { return VECTOR2(_v[0] + v._v[0], _v[1] + v._v[1]); }
    VECTOR2 operator-(const VECTOR2& v) const { return VECTOR2(_v[0] - v._v[0], _v[1] - v._v[1]); }
    VECTOR2 operator*(const float& s) const { return VECTOR2(_v[0] * s, _v[1] * s); }

    // The index must be 0 or 1.
    float& operator[](int i) { return _v[i]; }
    const float& operator[](int i) const { return _v[i]; }
    float GetX() const { return _v[0]; }
    float GetY() const { return _v[1]; }

    JsonValue EmitJson() const;

    // The order of the fields is the archive format; changing it makes existing archives load
    // wrongly.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _v[0];
        ar& _v[1];
    }

private:
    float _v[2] = {0.0f, 0.0f};
};

// With tracking off, a vector is written in full wherever it occurs, and shared pointers to one
// vector load as separate copies.
BOOST_CLASS_VERSION(VECTOR2, 0)
BOOST_CLASS_TRACKING(VECTOR2, boost::serialization::track_never)

float GetLength(VECTOR2 v);
float GetLengthSquared(VECTOR2 v);
void Normalize(VECTOR2& v);
// Direction from the positive x axis towards the positive y axis, in (-180, 180].
float GetAngleDegrees(VECTOR2 v);
// Counter-clockwise turn in a frame whose y axis points up.
VECTOR2 RotateDegrees(VECTOR2 v, double degrees);
