#pragma once

// What each modifier-key combination does per editing context (stand-in: its lifetime only).
class ModifierKeySettings {
public:
    static ModifierKeySettings* Instance();
    static void DeleteInstance();

private:
    ModifierKeySettings() = default;
};
