#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

class DrillPanel;

// The dot-sheet tool (stand-in: an empty panel).
class ToolPrintDotSheet : public Tool {
public:
    explicit ToolPrintDotSheet(DrillPanel* /*page*/) {}
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
