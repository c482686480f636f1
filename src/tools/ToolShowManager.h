#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The show manager (stand-in: an empty panel).
class ToolShowManager : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
