#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

class DrillPanel;

// The print layout's text-box tool (stand-in: an empty panel).
class ToolPrintTxtCtrl : public Tool {
public:
    explicit ToolPrintTxtCtrl(DrillPanel* /*page*/) {}
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
};
