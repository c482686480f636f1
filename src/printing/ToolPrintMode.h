#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The print layout's tool (stand-in: an empty panel).
class ToolPrintMode : public Tool {
public:
    explicit ToolPrintMode(bool /*isDefault*/) {}
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
