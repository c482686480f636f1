#pragma once

#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <vector>

class Tool;
class wxAuiManager;
class wxEvtHandler;

// The tool dispatcher (stand-in: the welcome tool is the only tool the frame
// opens, a docked pane of a few lines that never refuses to close; a tool object,
// when one is handed in, receives the canvas's drawing, its picks and its mouse).
// It is the model's tool hand-over while it exists.
class ToolSingleton : public ToolHandOver {
public:
    static ToolSingleton* Instance();
    static ToolSingleton* GetInstance() { return Instance(); }
    static void DeleteInstance();

    void SetAuiManager(wxAuiManager* manager) { _auiManager = manager; }
    void SetEventTarget(wxEvtHandler* target) { _eventTarget = target; }

    bool SetTool(int id) override;
    int GetToolId() const { return _toolId; }
    int GetCurrentToolId() const override { return _toolId; }
    bool IsToolActive() const { return _toolId != 0; }
    bool IsCurrentTool(int id) const { return _toolId == id; }
    Tool* GetActiveTool() const { return _activeTool; }
    // The tool object of the current tool (not owned; null: none).
    void SetActiveTool(Tool* tool) { _activeTool = tool; }
    int GetToolMode() const override { return _toolMode; }
    void SetToolMode(int mode);
    void Draw(unsigned int renderMode);
    bool ToolHasMouseCapture() const;
    // The names below 800 of the tool handle hit by the last press.
    void SetPickedNames(int count, const int* names) { _pickedNames.assign(names, names + count); }
    void ClearPickedNames() { _pickedNames.clear(); }
    const std::vector<int>& GetPickedNames() const { return _pickedNames; }
    void OnMouseMotion(double x, double y);
    void SetOverGroup(bool over) override;
    bool IsToolEditingCanvas() const override { return _editingCanvas; }
    void SetEditingCanvas(bool editing) { _editingCanvas = editing; }
    void UpdateToolDisplay() override {}
    void UpdateToolDisplay(int toolId) override;
    void TakeForm(int toolId, const std::shared_ptr<Form>& form) override;
    void ReleaseForm(int toolId, const std::string& formName) override;

private:
    ToolSingleton();
    ~ToolSingleton() override;
    // The welcome tool's pane, docked once below the information panel.
    void prv_DockWelcomePanel();
    // The active tool, when it is toolId.
    Tool* prv_CurrentTool(int toolId) const;

    wxAuiManager* _auiManager = nullptr;
    wxEvtHandler* _eventTarget = nullptr;
    Tool* _activeTool = nullptr;
    std::vector<int> _pickedNames;
    int _toolId = 0;
    int _toolMode = cdz::kToolModePerformers;
    bool _editingCanvas = false;
};
