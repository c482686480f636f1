/*
 * Creates the ordering panel as a child of the given window and links panel and tool both ways.
 */
#include "tools/performers/ToolOrdering.h"

#include "tools/performers/ToolOPanel.h"

ToolOrdering::ToolOrdering() : Tool(false) {}

ToolOrdering::~ToolOrdering() = default;

ToolPanel* ToolOrdering::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolOPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}
