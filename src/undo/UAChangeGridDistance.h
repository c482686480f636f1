#pragma once

#include "undo/FieldSettingsSwap.h"
#include "undo/UndoAction.h"

class FieldView;

// The distance between major grid lines on an axis (16 across, 17 deep). Recorded on the canvas
// editor's own stack before the change; the view given is the field view (null: nothing).
class UAChangeGridDistance : public UndoAction {
public:
    UAChangeGridDistance(FieldView* view, int axis) : _swap(view), _axis(axis) {}
    void HandleUndo() override { _swap.Swap(); }

private:
    FieldSettingsSwap _swap;
    int _axis;
};
