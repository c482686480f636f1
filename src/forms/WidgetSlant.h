#pragma once

#include "foundation/VECTOR2.h"

// The on-canvas slant handle (stand-in: the corners it was last fitted to).
class WidgetSlant {
public:
    bool FitToCorners(const VECTOR2& first, const VECTOR2& second) {
        _first = first;
        _second = second;
        return true;
    }
    void MoveBy(const VECTOR2& offset) {
        _first += offset;
        _second += offset;
    }

private:
    VECTOR2 _first;
    VECTOR2 _second;
};
