#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include "foundation/Painter.h"

#include <algorithm>
#include <vector>

// The on-canvas expand handle (stand-in: its two corners, the overlap test, the
// corner drag that maps points from the old box onto the new one, and its handles).
class WidgetExpand {
public:
    WidgetExpand() = default;
    WidgetExpand(const VECTOR2& first, const VECTOR2& second) : _first(first), _second(second) {}

    void CopyCorners(const WidgetExpand& other) {
        _first = other._first;
        _second = other._second;
    }
    enum { PICK_FIRST = 905, PICK_FIRST_X_SECOND_Y = 906, PICK_SECOND = 907, PICK_FIRST_Y_SECOND_X = 908 };

    const VECTOR2& GetFirst() const { return _first; }
    VECTOR3 GetSecondCorner() const { return VECTOR3(_second[0], _second[1], 0.0f); }
    void MoveCorner(const VECTOR3& point, int corner, std::vector<VECTOR3*>* points = nullptr, bool flag = false);
    void Draw(unsigned int renderMode) const;
    void SetFirst(const VECTOR2& corner) { _first = corner; }
    void SetSecond(const VECTOR2& corner) { _second = corner; }
    const VECTOR2& GetSecond() const { return _second; }

    // Edges that touch count as overlapping.
    bool Intersects(const WidgetExpand& other) const {
        return std::min(_first[0], _second[0]) <= std::max(other._first[0], other._second[0]) &&
               std::max(_first[0], _second[0]) >= std::min(other._first[0], other._second[0]) &&
               std::min(_first[1], _second[1]) <= std::max(other._first[1], other._second[1]) &&
               std::max(_first[1], _second[1]) >= std::min(other._first[1], other._second[1]);
    }

private:
    VECTOR2 _first{1.0f, 1.0f};
    VECTOR2 _second{-1.0f, -1.0f};
};
