/*
 * Supplies the plane vector's conversions, its JSON form and its geometry. Lengths and angles are
 * computed in double and returned as float. Zero vectors have fixed answers, so callers get a
 * usable direction without testing first.
 */
#include "foundation/VECTOR2.h"

#include "foundation/Angles.h"
#include "foundation/VECTOR3.h"

#include <cmath>

VECTOR2::VECTOR2(const VECTOR3& v) : _v{v[0], v[1]} {}

VECTOR2& VECTOR2::operator=(const VECTOR3& v) {
    Set(v[0], v[1]);
    return *this;
}

JsonValue VECTOR2::EmitJson() const {
    JsonValue array = JsonValue::array();
    array.push_back(static_cast<double>(_v[0]));
    array.push_back(static_cast<double>(_v[1]));
    return array;
}

float GetLengthSquared(VECTOR2 v) {
    if (v[0] == 0.0f && v[1] == 0.0f) {
        return 0.0f;
    }
    const float x2 = static_cast<float>(std::pow(static_cast<double>(v[0]), 2));
    const float y2 = static_cast<float>(std::pow(static_cast<double>(v[1]), 2));
    return x2 + y2;
}

float GetLength(VECTOR2 v) {
    if (v[0] == 0.0f && v[1] == 0.0f) {
        return 0.0f;
    }
    return static_cast<float>(std::sqrt(static_cast<double>(GetLengthSquared(v))));
}

// A zero vector becomes (1, 0) instead of dividing by zero. The same happens when the components
// are so small that their squares underflow to 0.
void Normalize(VECTOR2& v) {
    const float length = GetLength(v);
    if (length == 0.0f) {
        v.Set(1.0f, 0.0f);
        return;
    }
    v /= length;
}

// atan covers only the right half-plane, so a negative x needs half a turn more: (-1, 1) gives
// -45, then 135. The zero vector takes the first branch and gives -90.
float GetAngleDegrees(VECTOR2 v) {
    const float x = v[0];
    const float y = v[1];
    if (x == 0.0f) {
        return y > 0.0f ? 90.0f : -90.0f;
    }
    const float quotient = y / x;
    const float radians = static_cast<float>(std::atan(static_cast<double>(quotient)));
    const float a = static_cast<float>(RadToDeg(radians));
    if (x < 0.0f && y >= 0.0f) {
        return a + 180.0f;
    }
    if (x < 0.0f && y < 0.0f) {
        return a - 180.0f;
    }
    return a;
}

VECTOR2 RotateDegrees(VECTOR2 v, double degrees) {
    const double r = DegToRad(degrees);
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return VECTOR2(v[0] * c - v[1] * s, v[0] * s + v[1] * c);
}
