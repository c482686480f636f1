#pragma once

#include "undo/FieldSettingsSwap.h"
#include "undo/UndoAction.h"

class FieldView;

// One colour of the field (by its colour id), set in the canvas editor. Recorded on the canvas
// editor's own stack before the change; the view given is the field view (null: nothing).
class UAChangeColour : public UndoAction {
public:
    UAChangeColour(int colourId, FieldView* view) : _swap(view), _colourId(colourId) {}
    void HandleUndo() override { _swap.Swap(); }

private:
    FieldSettingsSwap _swap;
    int _colourId;
};
