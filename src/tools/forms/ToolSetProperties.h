#pragma once

#include "foundation/Ids.h"
#include "view/Tool.h"

class ToolPanel;
class wxWindow;

// The set-properties tool: steps through the sets and subsets and edits the
// current one's counts, tempo, type, marks, focus and notes in its panel.
class ToolSetProperties : public Tool {
public:
    enum { TOOL_ID = 804 };

    ToolSetProperties();
    ~ToolSetProperties() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
};
