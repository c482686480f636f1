#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The performer editor (stand-in: an empty panel).
class ToolPerformerEditor : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
