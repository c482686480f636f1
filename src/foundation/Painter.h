#pragma once

#include "foundation/VECTOR3.h"

#include <wx/string.h>

class VECTOR2;
class wxImage;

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

    // A marker picture 64 pixels high is drawn this far above and below its centre.
    static constexpr float kMarkerHalfHeight = 0.140625f;
    // Text written with the marker pictures is drawn at this part of a marker's size, so a
    // label reaches this far above and below its origin.
    static constexpr float kCharsScale = 0.65f;
    static constexpr float kCharsHalfHeight = kMarkerHalfHeight * kCharsScale;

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
    virtual void LoadIdentity() {}
    virtual void DepthTest(bool /*on*/) {}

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
    // The transform handles' marbles (blue and orange the centres and corners, green the turning handle).
    virtual void DrawBlueMarble(const VECTOR3& /*point*/) {}
    virtual void DrawGreenMarble(const VECTOR3& /*point*/) {}
    virtual void DrawOrangeMarble(const VECTOR3& /*point*/) {}

    // A performer's marker picture in the current colour, centred on the origin.
    virtual void DrawPerformerMarker(const wxString& /*markerName*/) {}
    // Text written with the marker pictures, centred on the origin; it scales and
    // moves the current matrix, so callers push and pop around it.
    virtual void DrawGLChars(const wxString& /*text*/) {}
    // The highlighters under selected performers and props, drawn over everything.
    virtual void DrawHighlight() {}
    virtual void DrawCircleHighlight() {}
    virtual void DrawSelectionHighlight() {}
    virtual void DrawTriangleHighlight() {}
    // The picture of an equipment entry, in black.
    virtual void DrawEquipment(int /*equipmentId*/) {}
    // The simple 3D figure in a colour (components 0 to 255), and one half of the
    // current performer model (a cdz::BodyPart: kBodyTop or kBodyBottom).
    virtual void RenderSimplePerformer(const unsigned char /*rgb*/[3]) {}
    virtual void RenderModel(int /*part*/) {}

    // Textures of prop faces: the picture is grown or shrunk to texture sizes
    // (scale: the part of the texture it covers); a texture name of 0 is none.
    virtual void PrepareTextureImage(wxImage& /*image*/, VECTOR2& /*scale*/) {}
    virtual unsigned int GenerateTexture(const wxImage& /*image*/, bool /*withAlpha*/) { return 0; }
    virtual void DeleteTexture(unsigned int /*texture*/) {}
    virtual void BindTexture(unsigned int /*texture*/) {}
    virtual void UnbindTexture() {}
    virtual void TexCoord(float /*s*/, float /*t*/) {}
    // Fragments pass only with alpha above the reference while on.
    virtual void AlphaTest(bool /*on*/, float /*reference*/) {}
    // Lighting with the first light and colour material, for lit scenery models.
    virtual void Lighting(bool /*on*/) {}
};
