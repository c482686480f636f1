#pragma once

#include "view/Tool.h"

// The canvas editor: the field's type (a football preset or a custom size), its
// colours, grid, numbering and floor image, kept by the field renderer and saved
// as canvas files. Its edits go on the panel's own undo stack.
class ToolCanvasEditor : public Tool {
public:
    ToolCanvasEditor() : Tool(false) {}
    ~ToolCanvasEditor() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;
};
