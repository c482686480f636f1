#pragma once

#include "widgets/ToolPanel.h"

#include <memory>

class Gui;
class UndoSingleton;

// The base of the editor panels (canvas, drum, flag and uniform editors): a
// scrollable tool panel with an undo stack of its own, which takes over the
// frame's Undo and Redo while the editor is open.
class ToolPanelEditor : public ToolPanel {
public:
    explicit ToolPanelEditor(wxWindow* parent);
    ~ToolPanelEditor() override;

    bool CanUndo() const override;
    bool CanRedo() const override;
    bool HandlesUndo() const override { return true; }
    // One step on the private stack, then the panel and the views are refreshed;
    // true even when there was nothing to take, so the document's stack is never touched.
    bool Undo() override;
    bool Redo() override;

    UndoSingleton* GetUndoStack() const { return _undo.get(); }

protected:
    Gui* _gui = nullptr;
    std::unique_ptr<UndoSingleton> _undo;
};
