#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

class PerformerGroup;

// The switch-performers tool (stand-in: an empty panel).
class ToolSwitchPerformer : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void SetSelection(PerformerGroup* /*selection*/) {}
};
