/*
 * Grows a box by keeping the point that reaches furthest on each side, and takes the centre from
 * the x of left and right and the y of top and bottom.
 */
#include "foundation/Extents.h"

Extents::Extents() { Reset(); }

void Extents::Reset() {
    // The centre stays until the next Add, as the staging area expects.
    _empty = true;
    _left = VECTOR3();
    _right = VECTOR3();
    _top = VECTOR3();
    _bottom = VECTOR3();
}

void Extents::Add(const VECTOR3& p) {
    if (_empty) {
        _empty = false;
        _left = p;
        _right = p;
        _top = p;
        _bottom = p;
    } else {
        if (_left[0] > p[0]) {
            _left = p;
        } else if (p[0] > _right[0]) {
            _right = p;
        }
        if (p[1] > _top[1]) {
            _top = p;
        }
        if (_bottom[1] >= p[1]) {
            // On equal y the smaller x wins: after (3, 0), adding (1, 0) makes (1, 0) the bottom
            // point.
            if (p[1] != _bottom[1] || _bottom[0] > p[0]) {
                _bottom = p;
            }
        }
    }
    _centre[0] = (_left[0] + _right[0]) / 2.0f;
    _centre[1] = (_top[1] + _bottom[1]) / 2.0f;
}
