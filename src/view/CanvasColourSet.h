#pragma once

#include "foundation/VECTOR4.h"

// The five colours of one canvas look: 0 base, 1 lines, 2 hashes and ticks,
// 3 major grid lines, 4 minor grid lines.
struct CanvasColourSet {
    VECTOR4 _colours[5];
};
