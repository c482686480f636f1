/*
 * Creates the bare welcome panel and keeps it in _panel.
 */
#include "tools/ToolWelcome.h"

#include "tools/ToolWPanel.h"

ToolPanel* ToolWelcome::CreatePanel(wxWindow* parent) {
    _panel = new ToolWPanel(parent);
    return _panel;
}
