#pragma once

#include <GL/gl.h>

class Bezier;

// The one OpenGL drawer of curves. The same routines serve drawing (GL_RENDER)
// and picking (GL_SELECT): a hit ends in (0, node), (1, segment, control point)
// or (3, segment) below the slot the owner pushed.
class BezierRenderer {
public:
    void DrawControlPoints(const Bezier* curve, bool showHandles, GLenum renderMode);
    void DrawNodes(const Bezier* curve, GLenum renderMode, bool includeEndNodes);
    void DrawSegments(const Bezier* curve, GLenum renderMode);
    void DrawSegment(const Bezier* curve, int i, GLenum renderMode);
};
