#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The flag editor (stand-in: an empty panel).
class ToolFlagEditor : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
