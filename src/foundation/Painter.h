#pragma once

#include "foundation/VECTOR3.h"

// How the drill model draws and picks on the field canvas. The model's Draw
// methods describe their shapes and pick names through the current painter; the
// window side installs one that paints with OpenGL. The base class paints
// nothing, so the model draws harmlessly where no canvas exists (tests, batch use).
class Painter {
public:
    // The render modes a drawing pass is given; their values are OpenGL's, so a
    // mode can be handed down from the canvas unchanged.
    static constexpr unsigned int kRender = 0x1C00;
    static constexpr unsigned int kSelect = 0x1C02;

    enum class Shape { Points, Lines, LineStrip, LineLoop, Triangles, Quads, Polygon };

    virtual ~Painter() = default;

    // The painter in use, never null.
    static Painter& Get();
    // Installs a painter (null restores the one that paints nothing); the caller keeps ownership.
    static void Set(Painter* painter);

    virtual void Begin(Shape /*shape*/) {}
    virtual void End() {}
    virtual void Vertex(float /*x*/, float /*y*/, float /*z*/) {}
    void Vertex(const VECTOR3& p) { Vertex(p[0], p[1], p[2]); }
    virtual void Colour(float /*r*/, float /*g*/, float /*b*/, float /*a*/ = 1.0f) {}
    virtual void LineWidth(float /*width*/) {}
    virtual void PointSize(float /*size*/) {}
    // A dashed line (factor, 16-bit pattern) until switched off.
    virtual void LineStipple(bool /*on*/, int /*factor*/ = 1, unsigned short /*pattern*/ = 0xFFFF) {}
    virtual void PointSmooth(bool /*on*/) {}

    virtual void PushMatrix() {}
    virtual void PopMatrix() {}
    virtual void Translate(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void Rotate(float /*degrees*/, float /*x*/, float /*y*/, float /*z*/) {}

    // The pick-name stack of a selection pass.
    virtual void PushName(unsigned int /*name*/) {}
    virtual void PopName() {}
    virtual void LoadName(unsigned int /*name*/) {}

    // The field's shared images, drawn at the origin of the current matrix.
    virtual void DrawDot() {}
    virtual void DrawRedMarble(const VECTOR3& /*point*/) {}
    virtual void DrawYellowMarble(const VECTOR3& /*point*/) {}
    // The performers' focus marker, pointing along +x in the current colour.
    virtual void DrawFocusMarker() {}
};
