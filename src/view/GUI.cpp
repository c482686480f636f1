#include "view/GUI.h"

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
