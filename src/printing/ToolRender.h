#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

// The render-to-video tool (stand-in: an empty panel).
class ToolRender : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
