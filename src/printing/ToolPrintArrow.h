#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

class DrillPanel;

// The print layout's arrow tool (stand-in: an empty panel).
class ToolPrintArrow : public Tool {
public:
    explicit ToolPrintArrow(DrillPanel* /*page*/) {}
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
