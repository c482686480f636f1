#pragma once

#include "foundation/Painter.h"

class Bezier;

// The one OpenGL drawer of curves. The same routines serve drawing (Painter::kRender)
// and picking (Painter::kSelect): a hit ends in (0, node), (1, segment, control point)
// or (3, segment) below the slot the owner pushed.
class BezierRenderer {
public:
    void DrawControlPoints(const Bezier* curve, bool showHandles, unsigned int renderMode);
    void DrawNodes(const Bezier* curve, unsigned int renderMode, bool includeEndNodes);
    void DrawSegments(const Bezier* curve, unsigned int renderMode);
    void DrawSegment(const Bezier* curve, int i, unsigned int renderMode);
};
