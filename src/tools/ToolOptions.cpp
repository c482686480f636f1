/*
 * Builds the options panel, remembers it and links it back.
 */
#include "tools/ToolOptions.h"

#include "tools/ToolOpPanel.h"

ToolPanel* ToolOptions::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolOpPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}
