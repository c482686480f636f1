#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The new-performers tool (stand-in: an empty panel).
class ToolNewPerformer : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
