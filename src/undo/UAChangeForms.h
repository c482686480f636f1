#pragma once

#include "undo/UAMultipleUndos.h"
#include "undo/UndoAction.h"

class FormPod;

// A change of several forms at once (a move, turn or flip of the form selection).
class UAChangeForms : public UndoAction {
public:
    explicit UAChangeForms(FormPod* forms);
    void HandleUndo() override { _changes.HandleUndo(); }

    int GetFormCount() const { return _changes.GetCount(); }

private:
    UAMultipleUndos _changes;
};
