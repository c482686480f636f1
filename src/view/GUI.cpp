#include "view/GUI.h"

#include "foundation/VECTOR3.h"

#include <GL/gl.h>

namespace {
Gui* gGuiInstance = nullptr;
}

Gui* Gui::Instance() {
    if (gGuiInstance == nullptr) {
        gGuiInstance = new Gui;
    }
    return gGuiInstance;
}

void Gui::DeleteInstance() {
    delete gGuiInstance;
    gGuiInstance = nullptr;
}

void Gui::DrawRedMarble(const VECTOR3& /*point*/) {
    const float half = 0.09375f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
}

void Gui::DrawYellowMarble(const VECTOR3& point) { DrawRedMarble(point); }

void Gui::SnapToGrid(VECTOR3& out, const VECTOR3& point) const { out = point; }
