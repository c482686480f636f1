#pragma once

class wxAuiManager;
class wxEvtHandler;

// The tool dispatcher (stand-in: the welcome tool is the only tool, and it
// draws nothing and never refuses to close).
class ToolSingleton {
public:
    static ToolSingleton* Instance();
    static ToolSingleton* GetInstance() { return Instance(); }
    static void DeleteInstance();

    void SetAuiManager(wxAuiManager* manager) { _auiManager = manager; }
    void SetEventTarget(wxEvtHandler* target) { _eventTarget = target; }

    bool SetTool(int id);
    int GetToolId() const { return _toolId; }
    int GetCurrentToolId() const { return _toolId; }
    bool IsToolActive() const { return _toolId != 0; }
    bool IsCurrentTool(int id) const { return _toolId == id; }
    int GetToolMode() const { return _toolMode; }
    void SetToolMode(int mode);
    void Draw(unsigned int renderMode) { (void)renderMode; }
    bool IsToolEditingCanvas() const { return _editingCanvas; }
    void SetEditingCanvas(bool editing) { _editingCanvas = editing; }
    void UpdateToolDisplay() {}

private:
    ToolSingleton() = default;

    wxAuiManager* _auiManager = nullptr;
    wxEvtHandler* _eventTarget = nullptr;
    int _toolId = 0;
    int _toolMode = 1101;
    bool _editingCanvas = false;
};
