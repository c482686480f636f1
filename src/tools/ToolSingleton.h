#pragma once

// The tool dispatcher (stand-in: whether the active tool holds the canvas).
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

private:
    bool _editingCanvas = false;
};
