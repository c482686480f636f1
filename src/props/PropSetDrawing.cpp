/*
 * Prepares scenery props and draws them in a matrix of their own, moving before turning so that a
 * prop turns about its own origin at (x, y) and not about the field's.
 */
#include "props/PropSetDrawing.h"

#include "foundation/Painter.h"

void cdz::props::MakeModelProp(Prop& prop, const wxString& modelFile) {
    prop.SetModelName(modelFile);
    prop.SetPropType(Prop::kModel, false);
}

void cdz::props::DrawPropAt(Prop& prop, float x, float y, float degrees, unsigned int renderMode) {
    Painter& painter = Painter::Get();
    painter.PushMatrix();
    painter.Translate(x, y, 0.0f);
    painter.Rotate(degrees, 0.0f, 0.0f, 1.0f);
    prop.Draw3D(renderMode, false, VECTOR4(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    painter.PopMatrix();
}
