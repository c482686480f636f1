/*
 * Sends undo and redo to a stack the panel owns; without a frame, only the panel itself is
 * refreshed after a step.
 */
#include "tools/ToolPanelEditor.h"

#include "view/FrameAccess.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

ToolPanelEditor::ToolPanelEditor(wxWindow* parent)
    : ToolPanel(parent, true), _gui(Gui::Instance()), _undo(std::make_unique<UndoSingleton>()) {}

// Defined here because deleting the stack through unique_ptr needs UndoSingleton's full type.
ToolPanelEditor::~ToolPanelEditor() = default;

bool ToolPanelEditor::CanUndo() const { return _undo->CanUndo(); }

bool ToolPanelEditor::CanRedo() const { return _undo->CanRedo(); }

bool ToolPanelEditor::Undo() {
    _undo->Undo();
    UpdateToolDisplay();
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
    return true;
}

bool ToolPanelEditor::Redo() {
    _undo->Redo();
    UpdateToolDisplay();
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
    return true;
}
