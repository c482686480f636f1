#include "view/GLPainter.h"

#include "view/GUI.h"

#include <GL/gl.h>

namespace {
GLPainter gGLPainter;

GLenum GLShape(Painter::Shape shape) {
    switch (shape) {
        case Painter::Shape::Points:
            return GL_POINTS;
        case Painter::Shape::Lines:
            return GL_LINES;
        case Painter::Shape::LineStrip:
            return GL_LINE_STRIP;
        case Painter::Shape::LineLoop:
            return GL_LINE_LOOP;
        case Painter::Shape::Triangles:
            return GL_TRIANGLES;
        case Painter::Shape::Quads:
            return GL_QUADS;
        case Painter::Shape::Polygon:
            return GL_POLYGON;
    }
    return GL_LINES;
}
}  // namespace

static_assert(Painter::kRender == GL_RENDER && Painter::kSelect == GL_SELECT);

void GLPainter::Install() { Painter::Set(&gGLPainter); }

void GLPainter::Uninstall() {
    if (&Painter::Get() == &gGLPainter) {
        Painter::Set(nullptr);
    }
}

void GLPainter::Begin(Shape shape) { glBegin(GLShape(shape)); }
void GLPainter::End() { glEnd(); }
void GLPainter::Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void GLPainter::Colour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void GLPainter::LineWidth(float width) { glLineWidth(width); }
void GLPainter::PointSize(float size) { glPointSize(size); }

void GLPainter::LineStipple(bool on, int factor, unsigned short pattern) {
    if (on) {
        glLineStipple(factor, pattern);
        glEnable(GL_LINE_STIPPLE);
    } else {
        glDisable(GL_LINE_STIPPLE);
    }
}

void GLPainter::PointSmooth(bool on) {
    if (on) {
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    } else {
        glDisable(GL_POINT_SMOOTH);
    }
}

void GLPainter::PushMatrix() { glPushMatrix(); }
void GLPainter::PopMatrix() { glPopMatrix(); }
void GLPainter::Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void GLPainter::Rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }

void GLPainter::PushName(unsigned int name) { glPushName(name); }
void GLPainter::PopName() { glPopName(); }
void GLPainter::LoadName(unsigned int name) { glLoadName(name); }

void GLPainter::DrawDot() { Gui::Instance()->DrawDot(); }
void GLPainter::DrawRedMarble(const VECTOR3& point) { Gui::Instance()->DrawRedMarble(point); }
void GLPainter::DrawYellowMarble(const VECTOR3& point) { Gui::Instance()->DrawYellowMarble(point); }
void GLPainter::DrawFocusMarker() { Gui::Instance()->DrawFocusMarker(); }
