/*
 * Builds the show manager's panel, ties panel and tool together, and passes the wish for performer
 * mode to the dispatcher.
 */
#include "tools/ToolShowManager.h"

#include "foundation/Ids.h"
#include "tools/ToolSMPanel.h"
#include "tools/ToolSingleton.h"

ToolPanel* ToolShowManager::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolSMPanel(parent, this);
    panel->SetTool(this);
    _panel = panel;
    return panel;
}

void ToolShowManager::ReturnToPerformerMode() { ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers); }
