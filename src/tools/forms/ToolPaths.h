#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The paths tool (stand-in: an empty panel).
class ToolPaths : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
