#pragma once

#include "undo/FieldSettingsSwap.h"
#include "undo/UndoAction.h"

class FieldView;

// The minor divisions between major grid lines on an axis (16 across, else deep). Recorded on the canvas
// editor's own stack before the change; the view given is the field view (null: nothing).
class UAChangeMinorGrid : public UndoAction {
public:
    UAChangeMinorGrid(FieldView* view, int axis) : _swap(view), _axis(axis) {}
    void HandleUndo() override { _swap.Swap(); }

private:
    FieldSettingsSwap _swap;
    int _axis;
};
