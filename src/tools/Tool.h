#pragma once

#include "foundation/VECTOR3.h"

// A tool with its docked panel (stand-in: the panel refresh the forms ask for, and
// the share of the field's drawing and mouse that the canvas gives the active tool).
class Tool {
public:
    virtual ~Tool() = default;
    virtual void UpdateToolDisplay() {}
    // The tool's handles, in a drawing pass or in picking under the name 800.
    virtual void Draw(unsigned int /*renderMode*/) {}
    // A tool that holds the mouse is offered each press before any picking.
    virtual bool HasMouseCapture() const { return false; }
    // Returns whether the tool took the press (point snapped to the grid).
    virtual bool OnMouseDown(const VECTOR3& /*point*/) { return false; }
    virtual void OnMouseMotion(double /*x*/, double /*y*/) {}
    virtual void OnMouseUp(const VECTOR3& /*point*/) {}
    virtual void SetOverGroup(bool /*over*/) {}
    // Tools with an undo stack of their own (the editors) answer the frame's Undo and Redo.
    virtual bool HandlesUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual bool CanUndo() const { return false; }
    virtual bool Undo() { return false; }
    virtual bool Redo() { return false; }
};
