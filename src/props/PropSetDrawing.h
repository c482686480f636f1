#pragma once

#include "props/Prop.h"

#include <wx/string.h>

namespace cdz::props {

// Gives a scenery prop its model (a model file that is missing leaves it a box).
void MakeModelProp(Prop& prop, const wxString& modelFile);
// Draws the prop at (x, y) turned by degrees, in a matrix of its own, red and not highlighted.
void DrawPropAt(Prop& prop, float x, float y, float degrees, unsigned int renderMode);

}  // namespace cdz::props
