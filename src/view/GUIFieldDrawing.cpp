/*
 * Compiles the field and its grid into display lists, replays them, and paints the sky behind
 * them. CreateField and CreateGrid do the compiling and must run again when settings they read
 * change; DrawFieldSurface just calls the finished list. The field list holds a call to the grid
 * list, not a copy, so a rebuilt grid shows without rebuilding the field. DrawSkybox has to come
 * before the field and leaves out the area that an opaque field will cover. Both Create methods
 * raise _fieldGeneration, which GetFieldFrameKey puts in its key, while GetFieldFrameFingerprint
 * describes the same frame as text.
 */
#include "view/GUI.h"

#include "archive/TextOArchive.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/CanvasGridIterator.h"
#include "view/GLBitmapFont.h"
#include "view/GLExtensions.h"

#include <wx/log.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

void GuiFieldColour(const VECTOR4& c) { glColor4f(c[0], c[1], c[2], c[3]); }

// A quad given as four corners with their texture coordinates, in drawing order.
void GuiFieldQuad(const float (&corners)[4][4]) {
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        glTexCoord2f(c[2], c[3]);
        glVertex3f(c[0], c[1], 0.0f);
    }
    glEnd();
}

}  // namespace

void Gui::CreateField() {
    // Raised before the checks, so that field frame keys taken before and after this call differ
    // while GL is ready.
    ++_fieldGeneration;
    if (!_glReady || _fieldList == 0) {
        return;
    }
    const int textureType = GetCanvasTextureType();
    if (textureType != 40 && textureType != 41) {
        wxLogError("Gui::CreateField Canvas texture display is neither grass nor Paper");
        return;
    }
    // The look's pictures are in the lists compiled below: any still waiting load first.
    prv_EnsurePictures(textureType == 40 ? kGrassTurf | kWhiteDigits : kPaperTurf | kBlackDigits);
    const FieldSettings& settings = GetFieldSettings();
    const VECTOR4* colours = settings.GetColourSet(textureType)._colours;
    const bool textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    const unsigned int lineTexture = _fieldTextures[textureType == 40 ? 25 : 31];
    // Compiled first because GL does not allow one glNewList inside another.
    prv_CompileYardTick(colours, lineTexture, textured);

    glNewList(_fieldList, GL_COMPILE);
    // Pass 0 lays the base, pass 1 the first overlay with the grid and markings on it, and pass 2
    // a last overlay that darkens these too. For a floor picture, plain colour or custom field,
    // prv_DrawFieldPass draws in pass 0 alone.
    for (int pass = 0; pass < 3; ++pass) {
        glPushMatrix();
        glEnable(GL_BLEND);
        prv_DrawFieldPass(pass, colours, textureType, textured);
        if (pass == 1) {
            DrawGrid();
            if (settings.GetFieldType() != FieldSettings::kCustom) {
                prv_DrawMarkings(colours, lineTexture, textureType == 40 ? 0 : 6, textured);
            }
        }
        glPopMatrix();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEndList();
}

// Makes a tick 0.05 wide that hangs 0.2 down from the origin. prv_DrawMarkings writes out the same
// quad itself, so a change of size or texture coordinates belongs in both.
void Gui::prv_CompileYardTick(const VECTOR4* colours, unsigned int lineTexture, bool textured) {
    glNewList(_yardTickList, GL_COMPILE);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, lineTexture);
    }
    GuiFieldColour(colours[2]);
    GuiFieldQuad(
        {{-0.025f, 0, 0, 0}, {0.025f, 0, 0.125f, 0}, {0.025f, -0.2f, 0.125f, 0.5f}, {-0.025f, -0.2f, 0, 0.5f}});
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    glEndList();
}

void Gui::prv_DrawFieldPass(int pass, const VECTOR4* colours, int textureType, bool textured) {
    const FieldSettings& settings = GetFieldSettings();
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    const VECTOR4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // An opaque base (the floor picture, or plain colour) is laid once: drawn again in
    // the later passes it would cover the grid and markings of the middle one.
    const bool opaqueBase = (settings.IsUseFloorTexture() && textured) || !textured || custom;
    if (opaqueBase && pass != 0) {
        return;
    }
    // With a second texture unit the first overlay darkens the base in the same
    // pass, which saves the software renderer a blended pass over the field. An
    // opaque base gives the same picture either way.
    const bool mergedOverlay = GLExtensions::ActiveTexture() != nullptr && colours[0][3] >= 1.0f;
    // Checked before the plain colour, so a custom field with a floor picture gets the picture.
    // Modulate is put back here because the return skips the shared clean-up at the end.
    if (settings.IsUseFloorTexture() && textured) {
        const float s = settings.GetFloorTexExtentS();
        const float t = settings.GetFloorTexExtentT();
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[26]);
        GuiFieldColour(white);
        GuiFieldQuad({{-w, d, 0, 0}, {-w, -d, 0, t}, {w, -d, s, t}, {w, d, s, 0}});
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    if (!textured || custom) {
        GuiFieldColour(colours[0]);
        GuiFieldQuad({{-w, d, 0, 0}, {-w, -d, 0, 0}, {w, -d, 0, 0}, {w, d, 0, 0}});
    } else if (pass == 0) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[textureType == 40 ? 24 : 30]);
        GuiFieldColour(colours[0]);
        // A base with alpha below 1 cannot be merged. Take alpha 0.5, base and backdrop 1.0 and an
        // overlay of 0.5: overlaying last gives 0.5 * (0.5 + 0.5) = 0.5, while merging gives 0.5 *
        // 0.5 + 0.5 = 0.75, because the backdrop escapes the darkening.
        if (mergedOverlay) {
            prv_BeginOverlayUnit(_fieldTextures[textureType == 40 ? 27 : 28], w, d);
        }
        // 96 by 42.67 repeats are square on a field 36 wide and 16 deep: 36 / 96 and 16 / 42.67
        // are both 0.375. The counts are fixed, so a field of other proportions stretches the
        // picture.
        GuiFieldQuad({{-w, d, 0, 0}, {-w, -d, 0, 42.67f}, {w, -d, 96, 42.67f}, {w, d, 96, 0}});
        if (mergedOverlay) {
            prv_EndOverlayUnit();
        }
    } else if (pass == 1 && mergedOverlay) {
        // Laid with the base in the first pass.
        glEnable(GL_TEXTURE_2D);
    } else {
        // The overlays darken what lies below them.
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[pass == 2 ? 29 : (textureType == 40 ? 27 : 28)]);
        const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        // Multiplies what is on the screen by the picture: 0.8 under a texel of 0.5 becomes 0.4,
        // and a white texel changes nothing.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        GuiFieldColour(white);
        GuiFieldQuad({{-w, d, 0, 0}, {-w, -d, 0, 1}, {w, -d, 1, 1}, {w, d, 1, 0}});
    }
    if (textured && !custom) {
        // The grid and markings that follow in the middle pass expect texturing off and normal
        // alpha blending.
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        const float white4[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, white4);
        glMaterialfv(GL_FRONT, GL_SPECULAR, white4);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Sets up the second texture unit for the base quad. GuiFieldQuad gives coordinates to the first
// unit alone, so here they are generated from the vertex position. Both w and d must be non-zero,
// as they divide.
void Gui::prv_BeginOverlayUnit(unsigned int texture, float w, float d) {
    GLExtensions::ActiveTexture()(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The overlay spans the field once: (0, 0) at its back left corner, (1, 1) at its front right.
    const float planeS[4] = {0.5f / w, 0.0f, 0.0f, 0.5f};
    // This gives s = 0.5 + 0.5 * x / w and t = 0.5 - 0.5 * y / d. With w = 18, x = -18 gives 0, x
    // = 9 gives 0.75 and x = 18 gives 1. The minus puts t = 0 at y = d.
    const float planeT[4] = {0.0f, -0.5f / d, 0.0f, 0.5f};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    GLExtensions::ActiveTexture()(GL_TEXTURE0_ARB);
}

// Must follow the base quad: left on, the second unit would go on multiplying the overlay into the
// grid, the markings and whatever else is drawn.
void Gui::prv_EndOverlayUnit() {
    GLExtensions::ActiveTexture()(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    GLExtensions::ActiveTexture()(GL_TEXTURE0_ARB);
}

// Works in units of 0.3 per yard, with goal lines at x = -15 and 15 and end lines at -18 and 18.
// These x positions are fixed, while the depth d and the sidelines follow the field settings.
// Texture binds and matrix calls are not allowed between glBegin and glEnd, so they sit between
// the batches.
void Gui::prv_DrawMarkings(const VECTOR4* colours, unsigned int lineTexture, int firstDigitList, bool textured) {
    const FieldSettings& settings = GetFieldSettings();
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    const float hash = settings.GetHashOffset();
    // Each kind of marking goes out as one batch of quads: a primitive per line
    // costs the software renderer more than the pixels it covers.
    auto lineStyle = [&] {
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, lineTexture);
        }
        GuiFieldColour(colours[1]);
    };
    auto corner = [](float x, float y, float s, float t) {
        glTexCoord2f(s, t);
        glVertex3f(x, y, 0.0f);
    };
    auto lineAcross = [&](float x) {
        corner(x - 0.025f, d, 0, 0);
        corner(x + 0.025f, d, 0.125f, 0);
        corner(x + 0.025f, -d, 0.125f, 42.67f);
        corner(x - 0.025f, -d, 0, 42.67f);
    };
    // End lines stay at the football field's goal ends whatever its size; then the sidelines.
    lineStyle();
    glBegin(GL_QUADS);
    for (float x : {-18.0f, 18.0f}) {
        lineAcross(x);
    }
    for (float y : {-d, d}) {
        corner(-w - 0.025f, y + 0.025f, 0, 0);
        corner(w + 0.025f, y + 0.025f, 96, 0);
        corner(w + 0.025f, y - 0.025f, 96, 0.125f);
        corner(-w - 0.025f, y - 0.025f, 0, 0.125f);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // Yard lines every five yards, then their hash marks and the one-yard ticks
    // between them (the tick list's quad, placed).
    lineStyle();
    glBegin(GL_QUADS);
    for (int step = 0; step <= 20; ++step) {
        lineAcross(-15.0f + 1.5f * step);
    }
    glEnd();
    GuiFieldColour(colours[2]);
    glBegin(GL_QUADS);
    for (int step = 0; step <= 20; ++step) {
        const float g = -15.0f + 1.5f * step;
        for (float y : {hash, -hash}) {
            corner(g - 0.2f, y + 0.05f, 0, 0);
            corner(g + 0.2f, y + 0.05f, 1, 0);
            corner(g + 0.2f, y - 0.05f, 1, 0.25f);
            corner(g - 0.2f, y - 0.05f, 0, 0.25f);
        }
        // 21 lines have 20 gaps, so no ticks follow the last one.
        if (step == 20) {
            break;
        }
        for (int j = 1; j <= 4; ++j) {
            const float x = g + 0.3f * j;
            // Here y is the top of a tick, which reaches 0.2 below it. The offsets make the rows
            // mirror images: with d = 8 the outer rows cover 7.75 to 7.95 and -7.95 to -7.75, both
            // ending 0.05 short of the sideline's centre.
            for (float y : {d - 0.05f, hash + 0.15f, -hash + 0.05f, -(d - 0.25f)}) {
                corner(x - 0.025f, y, 0, 0);
                corner(x + 0.025f, y, 0.125f, 0);
                corner(x + 0.025f, y - 0.2f, 0.125f, 0.5f);
                corner(x - 0.025f, y - 0.2f, 0, 0.5f);
            }
        }
    }
    glEnd();
    // The centre cross, then the yard numbers in the colour it leaves.
    GuiFieldColour(colours[1]);
    glPushMatrix();
    // The rotations add up, so the second arm stands at 45 - 90 = -45 degrees, at right angles to
    // the first.
    for (float angle : {45.0f, -90.0f}) {
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        GuiFieldQuad(
            {{-0.025f, 0.4f, 0, 0}, {0.025f, 0.4f, 0.125f, 0}, {0.025f, -0.4f, 0.125f, 2}, {-0.025f, -0.4f, 0, 2}});
    }
    glPopMatrix();
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    // The yard numbers: a "0" right of every tenth yard line and the tens digit left
    // of it, on both halves of the field, once turned for the far side. The digit
    // lists' quads go out in one batch per digit picture.
    struct Placement {
        float x, y;
        bool turned;
    };
    std::vector<Placement> placements[6];
    for (int step = 0; step <= 10; ++step) {
        const float h = -15.0f + 3.0f * step;
        // The tens digit grows with the distance from the goal line: h = -12 gives (15 - 12) / 3 =
        // 1, h = 0 gives 5 and h = 12 gives 1 again. At h = -15 and 15 it is 0, so the goal lines
        // read "00". The result stays within 0 to 5, which placements has room for.
        const int n = static_cast<int>(std::lround((15.0f - std::fabs(h)) / 3.0f));
        for (bool turned : {true, false}) {
            // The x stored is the right edge of a digit 0.3 wide, so the zero spans h + 0.1 to h +
            // 0.4 and the tens digit h - 0.38 to h - 0.08.
            placements[0].push_back({h + 0.4f, -5.9f, turned});
            placements[n].push_back({h + 0.4f - 0.48f, -5.9f, turned});
        }
    }
    glEnable(GL_TEXTURE_2D);
    for (int digit = 0; digit < 6; ++digit) {
        // Digits whose picture is not loaded are skipped. The test is made while compiling, so a
        // picture that arrives later needs a new CreateField.
        if (placements[digit].empty() || !_digitLoaded[firstDigitList + digit]) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[12 + firstDigitList + digit]);
        glBegin(GL_QUADS);
        for (const Placement& p : placements[digit]) {
            // Negating both coordinates is a half turn about the centre. It moves the number of h
            // to -h, where the tens digit is the same.
            const float sign = p.turned ? -1.0f : 1.0f;
            auto digitCorner = [&](float x, float y, float s, float t) {
                glTexCoord2f(s, t);
                glVertex3f(sign * (p.x + x), sign * (p.y + y), 0.0f);
            };
            digitCorner(-0.3f, 0.6f, 0, 0);
            digitCorner(-0.3f, 0, 0, 0.8f);
            digitCorner(0, 0, 0.8f, 0.8f);
            digitCorner(0, 0.6f, 0.8f, 0);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

void Gui::CreateGrid() {
    ++_fieldGeneration;
    if (!_glReady) {
        return;
    }
    if (!glIsList(_gridList)) {
        wxLogWarning("Gui::CreateGrid: _gridList is NOT valid.");
        return;
    }
    wxLogInfo("Gui::CreateGrid: _gridList is valid.");
    const FieldSettings& settings = GetFieldSettings();
    const float scale = settings.GetScale();
    const float w = settings.GetHalfWidth() * scale;
    const float d = settings.GetHalfDepth() * scale;
    const float mx = settings.GetMajorDistance(0) * 0.1f * scale;
    const float my = settings.GetMajorDistance(1) * 0.1f * scale;
    // Grid lines run past the field by one major distance, and labels sit halfway along that
    // overhang. With w = 18, scale 1 and a major distance of 15, mx is 1.5, ex is 19.5 and lx is
    // 18.75.
    const float ex = w + mx;
    const float ey = d + my;
    const float lx = w + mx / 2.0f;
    const float ly = d + my / 2.0f;
    const VECTOR4* colours = settings.GetColourSet(GetCanvasTextureType())._colours;
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    if (custom) {
        // The markers are asked for before the list is opened, since texture uploads during
        // compiling would become part of the list. This walk runs both iterators to their end, so
        // Calculate is called on them again below.
        prv_LoadGridLabelMarkers();
        if (_labelGlyphs == nullptr) {
            _labelGlyphs = std::make_unique<GLBitmapFont>();
        }
    }

    glNewList(_gridList, GL_COMPILE);
    glPushMatrix();
    _depthIterator->Calculate();
    _widthIterator->Calculate();
    // With the grid hidden the list is still compiled, but without lines, which removes an earlier
    // grid from view.
    if (GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowGrid()) {
        glLineWidth(1.0f);
        GuiFieldColour(colours[4]);
        glBegin(GL_LINES);
        while (_depthIterator->HasNextSmall()) {
            const float y = _depthIterator->GetNextSmall();
            glVertex3f(ex, y, 0.0f);
            glVertex3f(-ex, y, 0.0f);
        }
        while (_widthIterator->HasNextSmall()) {
            const float x = _widthIterator->GetNextSmall();
            glVertex3f(x, ey, 0.0f);
            glVertex3f(x, -ey, 0.0f);
        }
        glEnd();
        glLineWidth(2.0f);
        // The major lines of an axis go out as one batch, then their labels.
        for (CanvasGridIterator* iterator : {_depthIterator.get(), _widthIterator.get()}) {
            const bool depth = iterator == _depthIterator.get();
            // The lines are gathered first because labels need matrix calls, which are not allowed
            // between glBegin and glEnd. Labels stay empty unless the field is custom, and
            // prv_DrawGridLabel skips empty ones.
            std::vector<std::pair<float, wxString>> lines;
            while (iterator->HasNext()) {
                lines.emplace_back(iterator->GetNext(), wxString());
                if (custom) {
                    iterator->GetGridMarkerPruned(lines.back().second);
                }
            }
            // Set once per axis, because the labels of the first axis may leave the colour white.
            GuiFieldColour(colours[3]);
            glBegin(GL_LINES);
            for (const auto& line : lines) {
                glVertex3f(depth ? ex : line.first, depth ? line.first : ey, 0.0f);
                glVertex3f(depth ? -ex : line.first, depth ? line.first : -ey, 0.0f);
            }
            glEnd();
            for (const auto& [at, label] : lines) {
                prv_DrawGridLabel(label, depth ? lx : at, depth ? at : ly);
                prv_DrawGridLabel(label, depth ? -lx : at, depth ? at : -ly);
            }
        }
        glLineWidth(1.0f);
    }
    glPopMatrix();
    glEndList();
}

// Grid labels in white, centred on their point, written with the marker pictures.
void Gui::prv_DrawGridLabel(const wxString& label, float x, float y) {
    if (label.empty()) {
        return;
    }
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawGLChars(label);
    glPopMatrix();
}

// Goes through the labels ahead of compiling and calls GetCharacterMarker for the characters in
// them. GetGridMarkerPruned is asked after GetNext, in the same order as in CreateGrid, so both
// walks meet the same labels.
void Gui::prv_LoadGridLabelMarkers() {
    for (CanvasGridIterator* iterator : {_depthIterator.get(), _widthIterator.get()}) {
        iterator->Calculate();
        while (iterator->HasNext()) {
            iterator->GetNext();
            wxString label;
            iterator->GetGridMarkerPruned(label);
            for (const wxUniChar c : label) {
                GetCharacterMarker(wxString(c));
            }
        }
    }
}

void Gui::DrawGrid() { glCallList(_gridList); }

// Draws the sky with depth testing off, so it has to come before the things in front of it. The 3D
// view gets a cube around the eye, other views one flat picture. Matrices and enable flags are
// restored, but the white colour and the bound texture stay.
void Gui::DrawSkybox(unsigned int renderMode) {
    if (renderMode != GL_RENDER || _camera == nullptr) {
        return;
    }
    auto beginFaces = [] {
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    };
    if (_camera->GetMode() != cdz::kView3D) {
        // Read before the projection is replaced below, because the position of the field is
        // worked out from it.
        float projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        beginFaces();
        glBindTexture(GL_TEXTURE_2D, _skyboxTextures[5]);
        // The picture maps (x, y) of the view to (s, t) = ((1 - y) / 2, (1 + x) / 2).
        auto band = [](float x0, float y0, float x1, float y1) {
            // Skips bands without area, for example when the field reaches the edge of the view.
            // Texture coordinates come from the position, so the bands show the same picture as
            // one full quad.
            if (x0 < x1 && y0 < y1) {
                GuiFieldQuad({{x0, y0, (1 - y0) / 2, (1 + x0) / 2},
                              {x1, y0, (1 - y0) / 2, (1 + x1) / 2},
                              {x1, y1, (1 - y1) / 2, (1 + x1) / 2},
                              {x0, y1, (1 - y1) / 2, (1 + x0) / 2}});
            }
        };
        float hole[4];
        if (prv_OpaqueFieldOnView(projection, hole)) {
            // Only around the field, which covers the rest: a full-view quad costs a
            // software renderer more than the whole field's markings.
            band(-1, -1, 1, hole[1]);
            band(-1, hole[3], 1, 1);
            band(-1, hole[1], hole[0], hole[3]);
            band(hole[2], hole[1], 1, hole[3]);
        } else {
            band(-1, -1, 1, 1);
        }
        glPopAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        return;
    }
    prv_EnsurePictures(kSkySides);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const VECTOR3 eye = _camera->GetLocation();
    // The cube is centred on the eye, so moving the camera does not bring a face closer. With
    // depth testing off no depth is written either, so this small cube cannot hide what is drawn
    // later.
    glTranslatef(eye[0], eye[1], eye[2]);
    // The turn maps (x, y, z) to (x, z, -y): the face at y = -0.5 ends up at z = 0.5 above the
    // eye, and the one at y = 0.5 the same distance below it.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    beginFaces();
    // Each face: the fixed axis and its value, then the two varying coordinates and texture coordinates.
    struct Corner {
        float a, b, s, t;
    };
    auto face = [](unsigned int texture, int fixedAxis, float value, const Corner(&corners)[4]) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        for (const Corner& c : corners) {
            glTexCoord2f(c.s, c.t);
            float v[3] = {0, 0, 0};
            v[fixedAxis] = value;
            // z-faces vary x, y; x-faces vary z, y; y-faces vary x, z.
            if (fixedAxis == 2) {
                v[0] = c.a;
                v[1] = c.b;
            } else if (fixedAxis == 0) {
                v[2] = c.a;
                v[1] = c.b;
            } else {
                v[0] = c.a;
                v[2] = c.b;
            }
            glVertex3fv(v);
        }
        glEnd();
    };
    face(_skyboxTextures[0], 2, -0.5f,
         {{0.5f, -0.5f, 0, 0}, {-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[1], 0, 0.5f,
         {{0.5f, -0.5f, 0, 0}, {-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[2], 2, 0.5f,
         {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[3], 0, -0.5f,
         {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[4], 1, -0.5f,
         {{-0.5f, -0.5f, 1, 1}, {-0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0, 1}});
    face(_skyboxTextures[5], 1, 0.5f,
         {{-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}, {0.5f, -0.5f, 0, 0}});
    glPopAttrib();
    glPopMatrix();
}

// Tells whether the field will be an opaque, upright rectangle, and gives its left, bottom, right
// and top on a view running from -1 to 1. The opacity test has to follow the choices of
// prv_DrawFieldPass, or the sky would be left out where it should show through. Use hole when the
// result is true.
bool Gui::prv_OpaqueFieldOnView(const float* projection, float* hole) const {
    const FieldSettings& settings = GetFieldSettings();
    const bool floor = settings.IsUseFloorTexture() && GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    const int textureType = GetCanvasTextureType();
    if (!_glReady || (textureType != 40 && textureType != 41) ||
        (!floor && settings.GetColourSet(textureType)._colours[0][3] < 1.0f)) {
        return false;
    }
    // The field lies under the projection alone (DrawField loads the identity model view).
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    float xs[4], ys[4];
    const float corners[4][2] = {{-w, -d}, {w, -d}, {w, d}, {-w, d}};
    for (int i = 0; i < 4; ++i) {
        const float* m = projection;
        const float x = corners[i][0], y = corners[i][1];
        // The matrix is stored by columns and z is 0 on the field, so entries 8 to 11 drop out. A
        // result of zero or less means a corner level with or behind the eye, which has no usable
        // place on the view.
        const float cw = m[3] * x + m[7] * y + m[15];
        if (cw <= 0.0f) {
            return false;
        }
        xs[i] = (m[0] * x + m[4] * y + m[12]) / cw;
        ys[i] = (m[1] * x + m[5] * y + m[13]) / cw;
    }
    // Only an upright rectangle on the view leaves bands around it.
    const float eps = 1e-4f;
    // The first alternative is the field unturned or turned by 180 degrees, the second a quarter
    // turn either way, where the sides swap axes.
    const bool upright = (std::fabs(xs[0] - xs[3]) < eps && std::fabs(xs[1] - xs[2]) < eps &&
                          std::fabs(ys[0] - ys[1]) < eps && std::fabs(ys[2] - ys[3]) < eps) ||
                         (std::fabs(xs[0] - xs[1]) < eps && std::fabs(xs[2] - xs[3]) < eps &&
                          std::fabs(ys[0] - ys[3]) < eps && std::fabs(ys[1] - ys[2]) < eps);
    if (!upright) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return false;
    }
    // One pixel inside the field's edge, so that rounding leaves no gap between the two.
    const float px = 2.0f / viewport[2];
    const float py = 2.0f / viewport[3];
    hole[0] = std::max(-1.0f, *std::min_element(xs, xs + 4) + px);
    hole[1] = std::max(-1.0f, *std::min_element(ys, ys + 4) + py);
    hole[2] = std::min(1.0f, *std::max_element(xs, xs + 4) - px);
    hole[3] = std::min(1.0f, *std::max_element(ys, ys + 4) - py);
    // A field outside the view leaves an empty hole after clamping: one from 1.2 to 1.5 across
    // gets a left above 1.2 and a right of 1. DrawSkybox then fills the whole view.
    return hole[0] < hole[2] && hole[1] < hole[3];
}

void Gui::DrawField(unsigned int) {
    DrawFieldSurface();
    DrawBullPen();
}

void Gui::DrawFieldSurface() {
    if (!_glReady) {
        return;
    }
    // The camera keeps its view in the projection: the field lies at the model origin.
    glMatrixMode(GL_MODELVIEW);
    // The model view is replaced, not pushed, so a caller that needs its own must save it.
    glLoadIdentity();
    glCallList(_fieldList);
}

void Gui::DrawBullPen() {
    if (!_glReady) {
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (BullPen* pen = GetBullPen()) {
        pen->Draw(GL_RENDER);
    }
}

// Collects what the look of the field depends on, for comparing one frame with another. It reads
// the projection and viewport from GL, so the camera has to be applied first. key.layer is not
// filled in here, though GetFieldFrameFingerprint writes it.
FieldFrameCache::Key Gui::GetFieldFrameKey() const {
    FieldFrameCache::Key key;
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    if (_camera != nullptr) {
        const VECTOR3 eye = _camera->GetLocation();
        key.eye = {eye[0], eye[1], eye[2]};
        key.mode = _camera->GetMode();
    }
    const FieldSettings& settings = GetFieldSettings();
    key.field = {settings.GetHalfWidth(), settings.GetHalfDepth(), settings.GetScale()};
    key.textureType = GetCanvasTextureType();
    key.floor = settings.IsUseFloorTexture();
    key.textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    key.generation = _glReady ? _fieldGeneration : 0;
    return key;
}

// Writes the key and the things behind it as text that can be compared across runs. The generation
// is left out, since a counter says nothing about another run; settings and the sizes and times of
// files are written in its place.
std::string Gui::GetFieldFrameFingerprint(const FieldFrameCache::Key& key) const {
    std::ostringstream text;
    auto stamp = [&text](const std::filesystem::path& path) {
        std::error_code sizeError;
        std::error_code timeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        const auto time = std::filesystem::last_write_time(path, timeError);
        // A missing file is written with size 0 and time 0, so the text changes once it appears.
        // The error_code overloads report the failure without throwing.
        text << path.string() << ' ' << (sizeError ? 0 : size) << ' '
             << (timeError ? 0 : time.time_since_epoch().count()) << '\n';
    };
    auto glText = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? reinterpret_cast<const char*>(value) : "";
    };
    text << "field background 1\n";
    // The program's own file stands for its drawing.
    std::error_code error;
    // On Linux this link leads to the running program. If it cannot be read, the path is empty and
    // zeros are stamped.
    stamp(std::filesystem::read_symlink("/proc/self/exe", error));
    text << glText(GL_VENDOR) << '\n' << glText(GL_RENDERER) << '\n' << glText(GL_VERSION) << '\n';
    GLint bits[5] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[4]);
    for (GLint value : bits) {
        text << value << ' ';
    }
    // Hexadecimal keeps the floats exact. The default six digits would write 18.000002 as 18 and
    // hide a small camera move.
    text << '\n' << std::hexfloat;
    for (float value : key.projection) {
        text << value << ' ';
    }
    for (int value : key.viewport) {
        text << value << ' ';
    }
    for (float value : key.eye) {
        text << value << ' ';
    }
    for (float value : key.field) {
        text << value << ' ';
    }
    text << std::defaultfloat << key.mode << ' ' << key.textureType << ' ' << key.floor << ' ' << key.textured << ' '
         << key.layer << '\n';
    const DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    text << display.IsShowGrid() << ' ' << display.GetCanvasTextureType() << '\n';
    {
        // Boost's archive header is left out. The inner braces end the archive before more text
        // goes to the stream.
        cdz::files::TextOArchive archive(text, boost::archive::no_header);
        archive << *this;
    }
    text << '\n';
    // The pictures it is drawn with, as the renderer finds them (from the program's folder).
    const FieldSettings& settings = GetFieldSettings();
    for (const PicturePreload::Picture& picture :
         FirstFramePictures(key.textureType, settings.GetFieldType() == FieldSettings::kCustom)) {
        stamp(std::filesystem::path(picture.path.utf8_string()));
    }
    if (settings.IsUseFloorTexture()) {
        stamp(std::filesystem::path(settings.GetFloorTextureName().utf8_string()));
    }
    return text.str();
}
