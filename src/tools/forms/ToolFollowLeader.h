#pragma once

#include "tools/ToolForm.h"
#include "tools/ToolPanel.h"

class PerformerGroup;

// The follow-the-leader tool (stand-in: an empty panel).
class ToolFollowLeader : public ToolForm {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    void CreateNewPath(PerformerGroup* /*selection*/) {}
};
