#pragma once

#include "tools/forms/ToolRPanel.h"
#include "view/Tool.h"

class ToolPanel;
class wxWindow;

// The revert tool: gives the selected performers, in the current subset, their
// picture of another subset; the work is in its panel.
class ToolRevert : public Tool, public ToolRPanel::Link {
public:
    enum { TOOL_ID = 822 };

    ToolRevert();
    ~ToolRevert() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void LeaveTool() override;
};
