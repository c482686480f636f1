#pragma once

class Tool;

// The tool dispatcher (stand-in: whether the active tool holds the canvas, and the
// current tool id; no tool object is made, so there is never an active tool).
class ToolSingleton {
public:
    static ToolSingleton* Instance() {
        static ToolSingleton instance;
        return &instance;
    }
    static ToolSingleton* GetInstance() { return Instance(); }

    bool IsToolEditingCanvas() const { return _editingCanvas; }
    void SetEditingCanvas(bool editing) { _editingCanvas = editing; }
    int GetToolMode() const { return 1101; }
    void UpdateToolDisplay() {}
    void SetTool(int id) { _currentToolId = id; }
    int GetCurrentToolId() const { return _currentToolId; }
    Tool* GetActiveTool() const { return nullptr; }

private:
    bool _editingCanvas = false;
    int _currentToolId = 0;
};
