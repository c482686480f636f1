#include "foundation/ModifierKeySettings.h"

namespace {
ModifierKeySettings* gModifierKeySettingsInstance = nullptr;
}

ModifierKeySettings* ModifierKeySettings::Instance() {
    if (gModifierKeySettingsInstance == nullptr) {
        gModifierKeySettingsInstance = new ModifierKeySettings;
    }
    return gModifierKeySettingsInstance;
}

void ModifierKeySettings::DeleteInstance() {
    delete gModifierKeySettingsInstance;
    gModifierKeySettingsInstance = nullptr;
}
