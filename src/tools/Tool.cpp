#include "view/Tool.h"

#include "foundation/DebugTextStream.h"
#include "widgets/ToolPanel.h"

// The panel window belongs to its pane; the tool never deletes it.
Tool::~Tool() = default;

bool Tool::CanUndo() const { return _panel != nullptr && _panel->CanUndo(); }

bool Tool::CanRedo() const { return _panel != nullptr && _panel->CanRedo(); }

void Tool::SetPickedNames(int count, const int* names) {
    _pickedNames.clear();
    if (count > 0 && names != nullptr) {
        _pickedNames.assign(names, names + count);
    }
}

bool Tool::HandlesUndo() const { return _panel != nullptr && _panel->HandlesUndo(); }

bool Tool::Undo() { return _panel != nullptr && _panel->Undo(); }

bool Tool::Redo() { return _panel != nullptr && _panel->Redo(); }

void Tool::UpdateToolDisplay() {
    if (_panel != nullptr) {
        _panel->UpdateToolDisplay();
    }
}

bool Tool::ClosePanel() {
    if (_panel == nullptr) {
        return true;
    }
    // Not forced: a panel may veto; the base panel releases the mouse and destroys itself.
    if (!_panel->Close(false)) {
        GetDebugTextStream() << "NOT closed properly\n";
        return false;
    }
    GetDebugTextStream() << "Closed properly\n";
    _panel = nullptr;
    return true;
}
