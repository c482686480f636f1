#pragma once

#include "foundation/ToolHandOver.h"

class Tool;

// What the field canvas asks of the tools: besides the model's hand-over (the tool
// mode, switching, refreshing the panel), whether a tool is active and which, its
// drawing and field layer, the mouse it holds and the names picked under its own
// pass. The tools folder's dispatcher implements it and installs the maker the
// canvas asks once, as it is made. GUI thread only.
class CanvasTools : public ToolHandOver {
public:
    using Maker = CanvasTools* (*)();
    // The canvas's tools, made by the installed maker on first use; null without one.
    static CanvasTools* Instance();
    static void SetMaker(Maker maker);

    virtual bool IsToolActive() const = 0;
    virtual bool IsCurrentTool(int id) const = 0;
    virtual int GetToolId() const = 0;
    virtual Tool* GetActiveTool() const = 0;

    // Forwarded to the active tool while one is active.
    virtual void Draw(unsigned int renderMode) = 0;
    virtual unsigned int PrepareFieldLayer() = 0;
    virtual void DrawFieldLayer() = 0;
    virtual void OnMouseMotion(double x, double y) = 0;
    virtual bool ToolHasMouseCapture() const = 0;
    virtual void ClearPickedNames() = 0;
    // names[0] is the tool's own pass; the tool hears the rest.
    virtual void SetPickedNames(int count, const int* names) = 0;
};
