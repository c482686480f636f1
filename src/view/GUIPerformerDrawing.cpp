/*
 * Draws performers, the highlights and marbles that mark them, and the editor's backdrops, with
 * immediate-mode GL. Shapes are mostly laid out around the current origin, so the caller places
 * them through the matrix beforehand. Where a picture's display list or texture was not loaded,
 * its name is zero and a plain shape is drawn instead. Marbles go between BeginBillboard and
 * EndBillboard, which must be paired because they share the matrix stack and the alpha test.
 */
#include "view/GUI.h"

#include "foundation/BodyPart.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "view/Billboard.h"
#include "view/GLPainter.h"
#include "view/ViewVolume.h"

#include <wx/dc.h>
#include <GL/gl.h>

#include <cmath>

namespace {
// Stand-in colours of the marbles until their pictures are installed.
const float kGuiMarbleColours[5][3] = {
    {0.2f, 0.4f, 1.0f}, {0.2f, 0.9f, 0.2f}, {1.0f, 0.55f, 0.0f}, {0.9f, 0.1f, 0.1f}, {1.0f, 0.9f, 0.1f}};
const float kGuiMarbleFactors[5] = {0.1875f, 0.12375f, 0.253125f, 0.09375f, 0.09375f};

void GuiDrawDisc(float radius, int segments) {
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, 0.0f);
    // The last step repeats the first rim point to close the fan. segments must be above zero,
    // since the angle is divided by it.
    for (int i = 0; i <= segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        glVertex3f(float(radius * std::cos(a)), float(radius * std::sin(a)), 0.0f);
    }
    glEnd();
}
}  // namespace

bool Gui::IsBodyInView() {
    // The box a standing or marching body (with its instrument) fits in, in field units.
    const float h = 0.4f;
    const float top = 0.75f;
    // The box is 0.8 units across and reaches from 0.05 below the origin to 0.75 above it. A body
    // drawn larger would vanish at the edge of the view while part of it should still show.
    return !cdz::view::IsBoxOutsideView({-h, -h, -0.05f}, {h, h, top});
}

void Gui::RenderModel(int part) {
    // Loading comes before the view test and before the questions to _bodies below, so a performer
    // out of view still has its bodies loaded.
    _bodies->LoadBodies();
    if (!IsBodyInView()) {
        return;
    }
    const bool lit = _lightingType == 40;
    if (!_bodies->CanRenderCurrentModel()) {
        // No body for this performer: the marker (or a post) once, with the top half.
        if (part != cdz::kBodyTop) {
            return;
        }
        if (_bodies->HasMarker()) {
            _bodies->RenderMarker();
            return;
        }
        GLPainter::DrawPost();
        return;
    }
    // Fragments with an alpha below 0.1 are dropped entirely, so see-through parts of a picture
    // write no depth and don't hide what is behind them.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.1f);
    if (part == cdz::kBodyTop) {
        _bodies->RenderCurrentModelTop(lit);
    } else {
        _bodies->RenderCurrentModelBottom(lit);
    }
    glDisable(GL_ALPHA_TEST);
}

void Gui::RenderSimplePerformer(const unsigned char rgb[3]) {
    _bodies->LoadBodies();
    if (_bodies->HasMarker()) {
        // The marker has to be coloured before it is rendered; the post below takes the current GL
        // colour instead.
        _bodies->ColourMarker(rgb);
        _bodies->RenderMarker();
        return;
    }
    glColor4ub(rgb[0], rgb[1], rgb[2], 255);
    GLPainter::DrawPost();
}

// Draws a closed room in normal rendering and nothing in selection or feedback mode, so the room
// adds no hits to picking. The other overload takes an int, so the type of the argument decides
// which backdrop appears.
void Gui::DrawEditorBackdrop(unsigned int renderMode) {
    if (renderMode != GL_RENDER) {
        return;
    }
    const float s = 1.5f;
    const float floorZ = -0.3f;
    const float top = 2.2f;
    // Saves the enable switches and the current colour, so that glPopAttrib gives lighting,
    // texturing and blending back as the caller had them.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    // The floor, darker towards the walls.
    glColor3f(0.42f, 0.43f, 0.46f);
    glVertex3f(-s, -s, floorZ);
    glVertex3f(s, -s, floorZ);
    glVertex3f(s, s, floorZ);
    glVertex3f(-s, s, floorZ);
    // The walls, lighter at the top.
    const float corners[5][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}, {-s, -s}};
    // The first corner is repeated at the end of the list, so i + 1 stays in range and the fourth
    // wall closes the room.
    for (int i = 0; i < 4; ++i) {
        glColor3f(0.30f, 0.32f, 0.36f);
        glVertex3f(corners[i][0], corners[i][1], floorZ);
        glVertex3f(corners[i + 1][0], corners[i + 1][1], floorZ);
        glColor3f(0.62f, 0.64f, 0.68f);
        glVertex3f(corners[i + 1][0], corners[i + 1][1], top);
        glVertex3f(corners[i][0], corners[i][1], top);
    }
    // The same shade as the top of the walls, so no edge shows where they meet. The corners run
    // the opposite way round to the floor's, which turns the front side downwards under GL's
    // default winding.
    glColor3f(0.62f, 0.64f, 0.68f);
    glVertex3f(-s, -s, top);
    glVertex3f(-s, s, top);
    glVertex3f(s, s, top);
    glVertex3f(s, -s, top);
    glEnd();
    glPopAttrib();
}

void Gui::DrawFocusMarker() {
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, -0.1f);
    glVertex2f(0.5f, 0.0f);
    glVertex2f(0.0f, 0.1f);
    glEnd();
}

float Gui::prv_MarbleScale(float factor) const {
    const int mode = _camera != nullptr ? _camera->GetMode() : cdz::kView2D;
    if (mode == cdz::kView2D || mode == cdz::kViewEditor2D) {
        // The result is half the side of the square. With an ortho zoom of 0.01 and a factor of
        // 0.1875 it is 0.01 * 60 * 0.1875 = 0.1125.
        return _camera->GetOrthoZoom() * 60.0f * factor;
    }
    return factor * (_camera->GetZoom() * 0.08f);
}

// Lifts the drawing by a height that follows the zoom and, in 3D, turns it to the camera. point
// serves that turn alone; the matrix must already stand at the performer.
void Gui::BeginBillboard(const VECTOR3& point) {
    const int mode = _camera->GetMode();
    const bool flat = mode == cdz::kView2D || mode == cdz::kViewEditor2D;
    const float h = flat ? 0.1f * (_camera->GetOrthoZoom() * 65.0f) : 0.1f * (_camera->GetZoom() * 0.1f);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, h);
    if (mode == cdz::kView3D) {
        const VECTOR3 eye = _camera->GetLocation();
        const float camera[3] = {eye[0], eye[1], eye[2]};
        const float object[3] = {point[0], point[1], point[2]};
        BillboardSphericalBegin(camera, object);
    }
    glAlphaFunc(GL_GEQUAL, 0.7f);
    glEnable(GL_ALPHA_TEST);
    // White lets a texture show its own colours; DrawMarble replaces it when there is no texture.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Gui::EndBillboard() {
    // In 3D the spherical billboard leaves a second matrix to pop. The mode is asked again here,
    // so it must not change between the begin and the end.
    if (_camera->GetMode() == cdz::kView3D) {
        glPopMatrix();
    }
    glDisable(GL_ALPHA_TEST);
    glPopMatrix();
}

void Gui::DrawMarble(const VECTOR3& point, int slot, float factor) {
    // Marbles may still be waiting to load, and loading fills the slot read next, so this must
    // come first.
    prv_EnsurePictures(kMarbles);
    const unsigned int texture = _marbleTextures[slot];
    const float c = prv_MarbleScale(factor);
    BeginBillboard(point);
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // No marble pictures yet: the square takes the marble's own colour.
        for (int i = 0; i < 5; ++i) {
            if (kGuiMarbleFactors[i] == factor) {
                glColor4f(kGuiMarbleColours[i][0], kGuiMarbleColours[i][1], kGuiMarbleColours[i][2], 1.0f);
            }
        }
    }
    glBegin(GL_QUADS);
    // Image rows are stored from the top down, so texture coordinate 0 belongs to the upper edge.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-c, c);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-c, -c);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(c, -c);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(c, c);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    EndBillboard();
}

// The marbles of the T1 pictures (slot colour * 6 + 1).
void Gui::DrawBlueMarble(const VECTOR3& point) { DrawMarble(point, 0 * 6 + 1, kGuiMarbleFactors[0]); }
// Each colour has six slots, three textures followed by their lists: green is colour 1, so its T1
// texture is in slot 7 and the list in slot 10.
void Gui::DrawGreenMarble(const VECTOR3& point) { DrawMarble(point, 1 * 6 + 1, kGuiMarbleFactors[1]); }
void Gui::DrawOrangeMarble(const VECTOR3& point) { DrawMarble(point, 2 * 6 + 1, kGuiMarbleFactors[2]); }
void Gui::DrawRedMarble(const VECTOR3& point) { DrawMarble(point, 3 * 6 + 1, kGuiMarbleFactors[3]); }
void Gui::DrawYellowMarble(const VECTOR3& point) { DrawMarble(point, 4 * 6 + 1, kGuiMarbleFactors[4]); }

void Gui::DrawDot() {
    // The low threshold drops just the almost invisible fragments, so a dot keeps its soft edge,
    // unlike the marbles with their 0.7.
    glAlphaFunc(GL_GEQUAL, 0.01f);
    glEnable(GL_ALPHA_TEST);
    if (_dotList != 0) {
        glCallList(_dotList);
        glDisable(GL_ALPHA_TEST);
        return;
    }
    // Without the dot picture: a square of the dot's size.
    const float half = 0.0625f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
    glDisable(GL_ALPHA_TEST);
}

void Gui::DrawHighlight() {
    // Stand-in for the highlight picture: a disc under the performer, over everything else.
    glDisable(GL_DEPTH_TEST);
    GuiDrawDisc(0.2f, 20);
    // Depth testing is switched on whatever it was before, as in the other highlights, so a caller
    // that wants it off must turn it off again.
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawCircleHighlight() {
    glDisable(GL_DEPTH_TEST);
    if (_circleList != 0) {
        glCallList(_circleList);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    // GL_LINE_LOOP joins the last point to the first, so 24 points 15 degrees apart are enough.
    // The radius matches the half size given to the circle's display list.
    for (int i = 0; i < 24; ++i) {
        const double a = 2.0 * M_PI * i / 24;
        glVertex3f(float(0.1875 * std::cos(a)), float(0.1875 * std::sin(a)), 0.0f);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawSelectionHighlight() {
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    // The turn stands the square on a corner; the outline below, with a half side of 0.2, then
    // reaches about 0.28 along the axes.
    glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
    if (_squareList != 0) {
        glCallList(_squareList);
    } else {
        const float half = 0.2f;
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(-half, -half);
        glVertex2f(half, -half);
        glVertex2f(half, half);
        glVertex2f(-half, half);
        glEnd();
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawTriangleHighlight() {
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    // Moves the triangle down, so the plain one spans -0.05 to 0.10 in y around the performer.
    glTranslatef(0.0f, -0.05f, 0.0f);
    if (_triangleList != 0) {
        glCallList(_triangleList);
    } else {
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.1f, 0.0f);
        glVertex2f(0.1f, 0.0f);
        glVertex2f(0.0f, 0.15f);
        glEnd();
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawCircleHighlightBitmap(wxDC* dc, const wxPoint& point) {
    if (dc != nullptr && _circleBitmap.IsOk()) {
        // The bitmap is scaled to 52 by 52 pixels, so stepping back 26 each way centres it on the
        // point.
        dc->DrawBitmap(_circleBitmap, point.x - 26, point.y - 26, false);
    }
}

void Gui::DrawEditorBackdrop(int) {
    glPushMatrix();
    glPushMatrix();
    for (int i = 0; i < 4; ++i) {
        // Drops the caller's transform, so the room is fixed to the eye; the pushes above bring
        // the transform back afterwards.
        glLoadIdentity();
        glRotatef(float(i * 90), 0.0f, 0.0f, 1.0f);
        glTranslatef(0.0f, 2.9f, 1.5f);
        // Scaling acts first, then the shift, then the rotation: each wall is 6 units wide, stands
        // 2.9 from the centre and runs in z from -1.5 to 3.0. Being wider than twice 2.9, the
        // walls cross at the corners and leave no gap.
        glScalef(3.0f, 0.0f, 3.0f);
        glBegin(GL_QUADS);
        glColor3f(0.5f, 0.5f, 1.0f);
        glVertex3f(-1.0f, 0.0f, 0.5f);
        glVertex3f(1.0f, 0.0f, 0.5f);
        glColor3f(1.0f, 1.0f, 1.0f);
        glVertex3f(1.0f, 0.0f, -1.0f);
        glVertex3f(-1.0f, 0.0f, -1.0f);
        glEnd();
    }
    glPopMatrix();
    for (const auto& [z, shade] : {std::pair<float, float>{3.0f, 0.5f}, {-1.3f, 1.0f}}) {
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, z);
        glScalef(3.0f, 3.0f, 0.0f);
        // The ceiling at 3.0 gets (0.5, 0.5, 1), the colour of the walls' upper edge, and the
        // floor at -1.3 gets the white of their lower edge.
        glColor3f(shade, shade, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(-1.0f, -1.0f);
        glEnd();
        glPopMatrix();
    }
    glPopMatrix();
}
