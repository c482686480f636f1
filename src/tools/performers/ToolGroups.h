#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanel.h"

#include <vector>

// The group tool (stand-in: an empty panel; it keeps the names of the group line
// last picked in group picking mode: registry index, group index, segment index).
class ToolGroups : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override {
        _panel = new ToolPanel(parent, true);
        return _panel;
    }
    virtual void ProcessGroupHit(int count, const int* names) { _groupHit.assign(names, names + count); }
    const std::vector<int>& GetGroupHit() const { return _groupHit; }

private:
    std::vector<int> _groupHit;
};
