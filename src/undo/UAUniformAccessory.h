#pragma once

#include "undo/UndoAction.h"

#include <wx/string.h>

#include <utility>

class UniformEditorTarget;
struct ModelPart;

// An accessory chosen for a slot of the uniform editor's model: A is what the
// next HandleUndo puts on ("None": the slot is emptied), B the other state.
class UAUniformAccessory : public UndoAction {
public:
    UAUniformAccessory(UniformEditorTarget* panel, const wxString& slot, const wxString& nameA, ModelPart* partA,
                       const wxString& nameB, ModelPart* partB)
        : _panel(panel), _slot(slot), _nameA(nameA), _partA(partA), _nameB(nameB), _partB(partB) {}

    void HandleUndo() override;

private:
    UniformEditorTarget* _panel;
    wxString _slot;
    wxString _nameA;
    ModelPart* _partA;
    wxString _nameB;
    ModelPart* _partB;
};
