#include "tools/ToolShowManager.h"

#include "tools/ToolSMPanel.h"

ToolPanel* ToolShowManager::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolSMPanel(parent, this);
    _panel = panel;
    return panel;
}
