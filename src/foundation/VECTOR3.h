/*
 * A triple of floats with the same operations as VECTOR2 plus mixed ones, in which a VECTOR2
 * counts as a point at z = 0. Construction across the two types must be spelled out, while
 * assignment across them works directly. Indexes and divisors are not checked.
 */
#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

class VECTOR3 {
public:
    VECTOR3() = default;
    VECTOR3(float x, float y, float z) : _v{x, y, z} {}
    VECTOR3(const VECTOR3&) = default;
    // Explicit, so that a plane vector does not slip unnoticed into a call that expects a z.
    explicit VECTOR3(const VECTOR2& v) : _v{v[0], v[1], 0.0f} {}
    ~VECTOR3() {}

    void Set(float x, float y, float z) {
        _v[0] = x;
        _v[1] = y;
        _v[2] = z;
    }

    VECTOR3& operator=(const VECTOR3&) = default;
    // Overwrites z with 0 as well; to keep the old z, assign x and y by index.
    VECTOR3& operator=(const VECTOR2& v) {
        Set(v[0], v[1], 0.0f);
        return *this;
    }

    // Exact comparison of all three components, without tolerance.
    bool operator==(const VECTOR3& v) const { return _v[0] == v._v[0] && _v[1] == v._v[1] && _v[2] == v._v[2]; }

    VECTOR3& operator+=(const VECTOR3& v) {
        for (int i = 0; i < 3; ++i) _v[i] += v._v[i];
        return *this;
    }
    VECTOR3& operator-=(const VECTOR3& v) {
        for (int i = 0; i < 3; ++i) _v[i] -= v._v[i];
        return *this;
    }
    VECTOR3& operator*=(const float& s) {
        for (float& c : _v) c *= s;
        return *this;
    }
    // Divides in place; s must not be 0. The operator/ below leaves this vector alone and returns
    // a new one.
    VECTOR3& operator/=(const float& s) {
        for (float& c : _v) c /= s;
        return *this;
    }
    VECTOR3 operator+(const VECTOR3& v) const { return VECTOR3(_v[0] + v._v[0], _v[1] + v._v[1], _v[2] + v._v[2]); }
    // Lands in the plane z = 0, whatever this vector's z.
    VECTOR3 operator+(const VECTOR2& v) const { return VECTOR3(_v[0] + v[0], _v[1] + v[1], 0.0f); }
    VECTOR3 operator-(const VECTOR3& v) const { return VECTOR3(_v[0] - v._v[0], _v[1] - v._v[1], _v[2] - v._v[2]); }
    VECTOR3 operator*(const float& s) const { return VECTOR3(_v[0] * s, _v[1] * s, _v[2] * s); }
    VECTOR3 operator/(const float& s) const { return VECTOR3(_v[0] / s, _v[1] / s, _v[2] / s); }

    // The index must be 0, 1 or 2.
    float& operator[](int i) { return _v[i]; }
    const float& operator[](int i) const { return _v[i]; }
    float GetX() const { return _v[0]; }
    float GetY() const { return _v[1]; }

    // [x, y] when z is exactly 0 and not asked for, else [x, y, z].
    JsonValue EmitJson(bool withZ) const;

    // Three bare floats in the order x, y, z; z is stored even when it is 0, unlike in the JSON
    // form.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _v[0];
        ar& _v[1];
        ar& _v[2];
    }

private:
    float _v[3] = {0.0f, 0.0f, 0.0f};
};

// Without tracking, archives hold the values alone and no object identities.
BOOST_CLASS_VERSION(VECTOR3, 0)
BOOST_CLASS_TRACKING(VECTOR3, boost::serialization::track_never)

float GetLength(const VECTOR3& v);
void Normalize(VECTOR3& v);
void LogVector(const VECTOR3& v, wxString label);
