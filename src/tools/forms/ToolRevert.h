#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The revert tool (stand-in: an empty panel).
class ToolRevert : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
