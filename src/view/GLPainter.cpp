/*
 * Sends the drill model's drawing calls to OpenGL's immediate mode, or to the Gui for the
 * ready-made markers, marbles and figures, through one process-wide painter that Install hands to
 * Painter. The painter adds no state of its own: each drawing call acts on the context that is
 * current, so one must be. Markers may still be waiting in the Gui's sprite batch, and calls that
 * draw at once or change the lighting mostly flush it first to keep the order on screen. Begin and
 * End, the pushes and pops, and BindTexture and UnbindTexture must be called in pairs.
 */
#include "view/GLPainter.h"

#include "view/GUI.h"
#include "view/TextureUpload.h"

#include <GL/gl.h>
#include <wx/image.h>

#include <vector>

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
    // A value without a case above is drawn as separate lines.
    return GL_LINES;
}
}  // namespace

// The two sets of mode constants can stand in for each other only while their values agree; a
// mismatch stops the build.
static_assert(Painter::kRender == GL_RENDER && Painter::kSelect == GL_SELECT);

namespace {
// Markers gathered for one batched draw go out before anything drawn at once, which must lie over them.
void GLPainterFlushSprites() {
    if (Gui::HasInstance()) {
        SpriteBatch& batch = Gui::Instance()->GetSpriteBatch();
        if (batch.IsOpen()) {
            batch.Flush();
        }
    }
}
}  // namespace

void GLPainter::Install() { Painter::Set(&gGLPainter); }

void GLPainter::Uninstall() {
    // A painter that someone else has set in the meantime stays in place.
    if (&Painter::Get() == &gGLPainter) {
        Painter::Set(nullptr);
    }
}

void GLPainter::Begin(Shape shape) {
    // The flush has to come before glBegin: between glBegin and glEnd OpenGL accepts little more
    // than vertices and their attributes.
    GLPainterFlushSprites();
    glBegin(GLShape(shape));
}
void GLPainter::End() { glEnd(); }
void GLPainter::Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void GLPainter::Colour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void GLPainter::LineWidth(float width) { glLineWidth(width); }
void GLPainter::PointSize(float size) { glPointSize(size); }

void GLPainter::LineStipple(bool on, int factor, unsigned short pattern) {
    if (on) {
        // The pattern is read from its lowest bit, each bit covering factor pixels: 0x00FF with
        // factor 2 gives 16 pixels drawn, then 16 left out.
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

// Names count only in selection mode and are ignored while rendering, so the same drawing code
// serves both. LoadName replaces the top name and needs one pushed before it.
void GLPainter::PushName(unsigned int name) { glPushName(name); }
void GLPainter::PopName() { glPopName(); }
void GLPainter::LoadName(unsigned int name) { glLoadName(name); }

void GLPainter::DrawDot() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawDot();
}
void GLPainter::DrawRedMarble(const VECTOR3& point) {
    GLPainterFlushSprites();
    Gui::Instance()->DrawRedMarble(point);
}
void GLPainter::DrawYellowMarble(const VECTOR3& point) {
    GLPainterFlushSprites();
    Gui::Instance()->DrawYellowMarble(point);
}
void GLPainter::DrawFocusMarker() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawFocusMarker();
}

void GLPainter::LoadIdentity() { glLoadIdentity(); }

void GLPainter::DepthTest(bool on) {
    if (on) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void GLPainter::DrawBlueMarble(const VECTOR3& point) {
    GLPainterFlushSprites();
    Gui::Instance()->DrawBlueMarble(point);
}
void GLPainter::DrawGreenMarble(const VECTOR3& point) {
    GLPainterFlushSprites();
    Gui::Instance()->DrawGreenMarble(point);
}
void GLPainter::DrawOrangeMarble(const VECTOR3& point) {
    GLPainterFlushSprites();
    Gui::Instance()->DrawOrangeMarble(point);
}
// No flush here, unlike the marbles: flushing before each marker would break a batch up into
// single draws.
void GLPainter::DrawPerformerMarker(const wxString& markerName) { Gui::Instance()->DrawPerformerMarker(markerName); }
void GLPainter::DrawGLChars(const wxString& text) { Gui::Instance()->DrawGLChars(text); }
void GLPainter::DrawHighlight() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawHighlight();
}
void GLPainter::DrawCircleHighlight() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawCircleHighlight();
}
void GLPainter::DrawSelectionHighlight() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawSelectionHighlight();
}
void GLPainter::DrawTriangleHighlight() {
    GLPainterFlushSprites();
    Gui::Instance()->DrawTriangleHighlight();
}
void GLPainter::DrawEquipment(int equipmentId) { Gui::Instance()->DrawEquipment(equipmentId); }

void GLPainter::RenderSimplePerformer(const unsigned char rgb[3]) {
    GLPainterFlushSprites();
    Gui::Instance()->RenderSimplePerformer(rgb);
}

void GLPainter::DrawPost() {
    // Half the width: each quad is 0.2 across and 0.6 high, standing on the origin of the current
    // matrix. The second is turned by a right angle, so one shows its face where the other is seen
    // edge-on.
    const float h = 0.1f;
    glBegin(GL_QUADS);
    glVertex3f(-h, 0.0f, 0.0f);
    glVertex3f(h, 0.0f, 0.0f);
    glVertex3f(h, 0.0f, 0.6f);
    glVertex3f(-h, 0.0f, 0.6f);
    glVertex3f(0.0f, -h, 0.0f);
    glVertex3f(0.0f, h, 0.0f);
    glVertex3f(0.0f, h, 0.6f);
    glVertex3f(0.0f, -h, 0.6f);
    glEnd();
}

void GLPainter::RenderModel(int part) {
    GLPainterFlushSprites();
    Gui::Instance()->RenderModel(part);
}

void GLPainter::PrepareTextureImage(wxImage& image, VECTOR2& scale) { Gui::SizeImageForGL(image, scale); }

unsigned int GLPainter::GenerateTexture(const wxImage& image, bool withAlpha) {
    // Zero is never the name of a generated texture, and DeleteTexture may be given it, since
    // OpenGL ignores zero there.
    if (!image.IsOk()) {
        return 0;
    }
    const auto channels =
        withAlpha && image.HasAlpha() ? cdz::view::ImageChannels::RGBA : cdz::view::ImageChannels::RGB;
    return cdz::view::UploadImage(0, image, channels);
}

void GLPainter::DeleteTexture(unsigned int texture) {
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

void GLPainter::BindTexture(unsigned int texture) {
    // Saves the colour, the enabled states and the texture binding, so that UnbindTexture can put
    // all three back with one pop.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
    // Under OpenGL's default texture environment the colour multiplies the texture; white leaves
    // the picture's own colours unchanged.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLPainter::UnbindTexture() { glPopAttrib(); }

void GLPainter::TexCoord(float s, float t) { glTexCoord2f(s, t); }

void GLPainter::AlphaTest(bool on, float reference) {
    if (on) {
        glEnable(GL_ALPHA_TEST);
        // A fragment whose alpha equals the reference is dropped too; with a reference of 0 just
        // the fully transparent ones go.
        glAlphaFunc(GL_GREATER, reference);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

void GLPainter::Lighting(bool on) {
    // Markers still waiting would otherwise be drawn under the new lighting instead of the one
    // they were gathered under.
    GLPainterFlushSprites();
    if (on) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // Keeps the colours set by Colour in effect under lighting; which material properties
        // follow them is set in GL_Window::InitGL.
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_COLOR_MATERIAL);
    }
}
