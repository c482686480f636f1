#include "tools/forms/ToolRevert.h"

#include "tools/forms/ToolRPanel.h"

ToolRevert::ToolRevert() : Tool(false) {}

ToolRevert::~ToolRevert() = default;

ToolPanel* ToolRevert::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolRPanel(parent);
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}
