#include "view/GUI.h"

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

wxString Gui::GetEquipmentName(int id) const {
    for (const auto& entry : _equipment) {
        if (entry.first == id) {
            return entry.second;
        }
    }
    return "None";
}

int Gui::GetEquipmentId(const wxString& name) const {
    for (const auto& entry : _equipment) {
        if (entry.second == name) {
            return entry.first;
        }
    }
    return 0;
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
