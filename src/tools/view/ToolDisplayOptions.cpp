/*
 * Makes the display options' panel and links tool and panel both ways.
 */
#include "tools/view/ToolDisplayOptions.h"

#include "tools/view/ToolDOPanel.h"

ToolPanel* ToolDisplayOptions::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolDOPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}
