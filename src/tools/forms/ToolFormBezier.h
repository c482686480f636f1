#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/ToolPanel.h"

// The curve tool (stand-in: an empty panel and the form it is handed).
class ToolFormBezier : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormBezier };
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void ResetCurrentForm() override {
        StopPlacing();
        SetForm(nullptr);
    }
    // Starts placing a new form at the cursor.
    void BeginNewForm() { StartPlacing(); }
};
