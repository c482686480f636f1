/*
 * Creates the set-properties panel for the given parent and remembers it in _panel for the tool.
 */
#include "tools/forms/ToolSetProperties.h"

#include "tools/forms/ToolSPPanel.h"

ToolSetProperties::ToolSetProperties() : Tool(false) {}

ToolSetProperties::~ToolSetProperties() = default;

ToolPanel* ToolSetProperties::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolSPPanel(parent);
    _panel = panel;
    return panel;
}
