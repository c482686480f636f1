#pragma once

#include "foundation/FieldSettings.h"

class FieldView;

// The field's whole settings as the canvas editor found them, for the canvas
// editor's actions: a colour, a field type or a grid spacing changes more than
// itself (a field type resets the grid), so the whole record goes back. The
// settings are the field view's, looked up again at every step.
class FieldSettingsSwap {
public:
    explicit FieldSettingsSwap(FieldView* view);
    // Puts the kept settings into the field view and keeps the ones they replace.
    void Swap();

private:
    bool _hasView;
    FieldSettings _settings;
};
