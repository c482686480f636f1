/*
 * Four floats with component-wise arithmetic and Boost archiving. It has the operators of the
 * smaller vectors but no conversions to them, no length and no JSON form.
 */
#pragma once

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

// Also the program's RGBA colour: components 0 to 3 are red, green, blue, alpha in 0..1.
class VECTOR4 {
public:
    VECTOR4() = default;
    VECTOR4(float c0, float c1, float c2, float c3) : _v{c0, c1, c2, c3} {}
    VECTOR4(const VECTOR4&) = default;

    void Set(float c0, float c1, float c2, float c3) {
        _v[0] = c0;
        _v[1] = c1;
        _v[2] = c2;
        _v[3] = c3;
    }

    VECTOR4& operator=(const VECTOR4&) = default;
    // Alpha counts too: colours that differ only in alpha are unequal.
    bool operator==(const VECTOR4& v) const {
        return _v[0] == v._v[0] && _v[1] == v._v[1] && _v[2] == v._v[2] && _v[3] == v._v[3];
    }

    // The arithmetic treats alpha like the other components and clamps nothing, so adding two
    // opaque colours gives an alpha of 2. Callers who need 0..1 must limit the result themselves.
    VECTOR4& operator+=(const VECTOR4& v) {
        for (int i = 0; i < 4; ++i) _v[i] += v._v[i];
        return *this;
    }
    VECTOR4& operator-=(const VECTOR4& v) {
        for (int i = 0; i < 4; ++i) _v[i] -= v._v[i];
        return *this;
    }
    VECTOR4& operator*=(const float& s) {
        for (float& c : _v) c *= s;
        return *this;
    }
    VECTOR4& operator/=(const float& s) {
        for (float& c : _v) c /= s;
        return *this;
    }
    VECTOR4 operator+(const VECTOR4& v) const {
        return VECTOR4(_v[0] + v._v[0], _v[1] + v._v[1], _v[2] + v._v[2], _v[3] + v._v[3]);
    }
    VECTOR4 operator-(const VECTOR4& v) const {
        return VECTOR4(_v[0] - v._v[0], _v[1] - v._v[1], _v[2] - v._v[2], _v[3] - v._v[3]);
    }
    VECTOR4 operator*(const float& s) const { return VECTOR4(_v[0] * s, _v[1] * s, _v[2] * s, _v[3] * s); }

    // The index must be from 0 to 3.
    float& operator[](int i) { return _v[i]; }
    const float& operator[](int i) const { return _v[i]; }

    // Components are stored in index order, and loading relies on the same order.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _v[0];
        ar& _v[1];
        ar& _v[2];
        ar& _v[3];
    }

private:
    // As a colour, the default is fully transparent black.
    float _v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

BOOST_CLASS_VERSION(VECTOR4, 0)
BOOST_CLASS_TRACKING(VECTOR4, boost::serialization::track_never)
