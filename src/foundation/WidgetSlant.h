#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

// The slant handle: four corners and an offset, kept in step with a selection.
// It is neither drawn nor picked.
class WidgetSlant {
public:
    WidgetSlant() : _corners{VECTOR2(1, 1), VECTOR2(-1, 1), VECTOR2(1, -1), VECTOR2(-1, -1)} {}
    virtual ~WidgetSlant() = default;

    // Corner 1 at the first point, corner 4 at the opposite one, 2 and 3 between.
    void SetCorners(const VECTOR3& first, const VECTOR3& opposite) {
        _corners[0].Set(first[0], first[1]);
        _corners[1].Set(opposite[0], first[1]);
        _corners[2].Set(first[0], opposite[1]);
        _corners[3].Set(opposite[0], opposite[1]);
    }
    void MoveBy(const VECTOR3& offset) {
        for (VECTOR2& corner : _corners) {
            corner += VECTOR2(offset[0], offset[1]);
        }
    }
    const VECTOR2& GetCorner(int i) const { return _corners[i]; }

private:
    VECTOR2 _corners[4];
    VECTOR2 _offset;
};
