#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The display-options tool (stand-in: an empty panel).
class ToolDisplayOptions : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
