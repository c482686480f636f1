#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/ToolPanel.h"

// The line tool (stand-in: an empty panel and the form it is handed).
class ToolFormLine : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormLine };
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void ResetCurrentForm() override {
        StopPlacing();
        SetForm(nullptr);
    }
    // Starts placing a new form at the cursor.
    void CreateNewForm() { StartPlacing(); }
};
