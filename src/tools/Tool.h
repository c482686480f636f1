#pragma once

// A tool with its docked panel (stand-in: the panel refresh the forms ask for).
class Tool {
public:
    virtual ~Tool() = default;
    virtual void UpdateToolDisplay() {}
    // Tools with an undo stack of their own (the editors) answer the frame's Undo and Redo.
    virtual bool HandlesUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual bool CanUndo() const { return false; }
    virtual bool Undo() { return false; }
    virtual bool Redo() { return false; }
};
