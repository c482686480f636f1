#pragma once

#include "undo/FieldSettingsSwap.h"
#include "undo/UndoAction.h"

class FieldView;

// The canvas colours reset to their defaults (ids 409, 403, 404, 402, 401, 411, 412, 413). Recorded on the canvas
// editor's own stack before the change; the view given is the field view (null: nothing).
class UAResetColour : public UndoAction {
public:
    UAResetColour(FieldView* view) : _swap(view) {}
    void HandleUndo() override { _swap.Swap(); }

private:
    FieldSettingsSwap _swap;
};
