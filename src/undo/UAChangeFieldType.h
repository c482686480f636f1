#pragma once

#include "undo/FieldSettingsSwap.h"
#include "undo/UndoAction.h"

class FieldView;

// The field's type, scale and size. Recorded on the canvas
// editor's own stack before the change; the view given is the field view (null: nothing).
class UAChangeFieldType : public UndoAction {
public:
    UAChangeFieldType(FieldView* view) : _swap(view) {}
    void HandleUndo() override { _swap.Swap(); }

private:
    FieldSettingsSwap _swap;
};
