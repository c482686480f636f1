/*
 * Creates the switch panel, ties it to this tool and fills its display.
 */
#include "tools/ToolSwitchPerformer.h"

#include "tools/ToolSwPPanel.h"

ToolPanel* ToolSwitchPerformer::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolSwPPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    UpdateToolDisplay();
    UpdateToolDisplay();
    return panel;
}
