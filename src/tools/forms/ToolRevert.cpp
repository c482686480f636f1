/*
 * Builds the revert panel with the tool itself as its Link, and posts a switch to the default tool
 * when the panel reports its revert done.
 */
#include "tools/forms/ToolRevert.h"

#include "foundation/Ids.h"
#include "tools/ToolSingleton.h"
#include "tools/forms/ToolRPanel.h"

ToolRevert::ToolRevert() : Tool(false) {}

ToolRevert::~ToolRevert() = default;

ToolPanel* ToolRevert::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolRPanel(parent, this);
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}

void ToolRevert::LeaveTool() { ToolSingleton::Instance()->PostSetTool(cdz::kToolDefault); }
