#pragma once

#include "foundation/Painter.h"

// Paints the drill model on the field canvas with OpenGL, in the context that is
// current; the field's shared images come from the field renderer.
class GLPainter : public Painter {
public:
    // Makes the one OpenGL painter the model's painter (once the toolkit runs).
    static void Install();
    static void Uninstall();

    void Begin(Shape shape) override;
    void End() override;
    void Vertex(float x, float y, float z) override;
    void Colour(float r, float g, float b, float a) override;
    void LineWidth(float width) override;
    void PointSize(float size) override;
    void LineStipple(bool on, int factor, unsigned short pattern) override;
    void PointSmooth(bool on) override;

    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(float x, float y, float z) override;
    void Rotate(float degrees, float x, float y, float z) override;

    void PushName(unsigned int name) override;
    void PopName() override;
    void LoadName(unsigned int name) override;

    void DrawDot() override;
    void DrawRedMarble(const VECTOR3& point) override;
    void DrawYellowMarble(const VECTOR3& point) override;
    void DrawFocusMarker() override;
    void LoadIdentity() override;
    void DepthTest(bool on) override;
    void DrawBlueMarble(const VECTOR3& point) override;
    void DrawGreenMarble(const VECTOR3& point) override;
    void DrawOrangeMarble(const VECTOR3& point) override;
    void DrawPerformerMarker(const wxString& markerName) override;
    void DrawGLChars(const wxString& text) override;
    void DrawHighlight() override;
    void DrawCircleHighlight() override;
    void DrawSelectionHighlight() override;
    void DrawTriangleHighlight() override;
    void DrawEquipment(int equipmentId) override;
    void RenderSimplePerformer(const unsigned char rgb[3]) override;
    // The stand-in figure of a performer without a body: two crossed upright quads, in the
    // colour already set.
    static void DrawPost();
    void RenderModel(int part) override;
    void PrepareTextureImage(wxImage& image, VECTOR2& scale) override;
    unsigned int GenerateTexture(const wxImage& image, bool withAlpha) override;
    void DeleteTexture(unsigned int texture) override;
    void BindTexture(unsigned int texture) override;
    void UnbindTexture() override;
    void TexCoord(float s, float t) override;
    void AlphaTest(bool on, float reference) override;
    void Lighting(bool on) override;
};
