/*
 * Holds a rectangle as two opposite corners in no fixed order; they are stored as given, and only
 * the overlap test sorts them by axis.
 */
#pragma once

#include "foundation/VECTOR2.h"

#include <algorithm>

// The on-canvas expand handle (stand-in: its two corners and the overlap test).
class WidgetExpand {
public:
    WidgetExpand() = default;
    WidgetExpand(const VECTOR2& first, const VECTOR2& second) : _first(first), _second(second) {}

    void CopyCorners(const WidgetExpand& other) {
        _first = other._first;
        _second = other._second;
    }
    const VECTOR2& GetFirst() const { return _first; }
    void SetFirst(const VECTOR2& corner) { _first = corner; }
    void SetSecond(const VECTOR2& corner) { _second = corner; }
    const VECTOR2& GetSecond() const { return _second; }

    // Edges that touch count as overlapping.
    bool Intersects(const WidgetExpand& other) const {
        // The spans must meet on both axes. Along x, 0..2 and 2..5 meet, since 0 <= 5 and 2 >= 2;
        // 0..2 and 3..5 fail at 2 >= 3.
        return std::min(_first[0], _second[0]) <= std::max(other._first[0], other._second[0]) &&
               std::max(_first[0], _second[0]) >= std::min(other._first[0], other._second[0]) &&
               std::min(_first[1], _second[1]) <= std::max(other._first[1], other._second[1]) &&
               std::max(_first[1], _second[1]) >= std::min(other._first[1], other._second[1]);
    }

private:
    // The first corner starts as the greater one.
    VECTOR2 _first{1.0f, 1.0f};
    VECTOR2 _second{-1.0f, -1.0f};
};
