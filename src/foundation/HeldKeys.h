#pragma once

#include <functional>

namespace cdz {

// The modifier keys (wxMOD_* flags) the user holds now. The model reads no keyboard:
// the window side installs its reader at start-up; until then none are held.
int HeldModifierKeys();
// An empty reader puts the default (none held) back.
void SetHeldModifierKeysReader(std::function<int()> reader);

}  // namespace cdz
