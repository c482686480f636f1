#pragma once

#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

class Tool;
class wxAuiManager;
class wxEvtHandler;

// The tool dispatcher (stand-in: the welcome tool is the only tool, a docked
// pane of a few lines that draws nothing and never refuses to close; no tool
// object exists, so there is no active tool to hand). It is the model's tool
// hand-over while it exists.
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
    Tool* GetActiveTool() const { return nullptr; }
    int GetToolMode() const override { return _toolMode; }
    void SetToolMode(int mode);
    void Draw(unsigned int renderMode) { (void)renderMode; }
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
    int _toolId = 0;
    int _toolMode = cdz::kToolModePerformers;
    bool _editingCanvas = false;
};
