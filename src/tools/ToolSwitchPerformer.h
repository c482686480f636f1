#pragma once

#include "view/Tool.h"

class PerformerGroup;

// Rotates the drill among the selected performers over a stretch of the show,
// from the current set and subset to the one chosen in the panel.
class ToolSwitchPerformer : public Tool {
public:
    ToolSwitchPerformer() : Tool(false) {}
    ~ToolSwitchPerformer() override = default;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int /*renderMode*/) override {}
    // The frame opens the tool for the performers selected now; the panel reads them afresh.
    void SetSelection(PerformerGroup* /*selection*/) { UpdateToolDisplay(); }
};
