#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/ToolPanel.h"

// The clone tool (stand-in: an empty panel and the form it is handed).
class ToolFormClone : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormClone };
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void ResetCurrentForm() override {
        StopPlacing();
        SetForm(nullptr);
    }
};
