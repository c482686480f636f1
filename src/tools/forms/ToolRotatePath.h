#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

class PerformerGroup;

// The rotate-path tool (stand-in: an empty panel).
class ToolRotatePath : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void Start(PerformerGroup* /*selection*/) {}
};
