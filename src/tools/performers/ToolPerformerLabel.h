#pragma once

#include "tools/performers/ToolPLPanel.h"
#include "view/Tool.h"

class GL_Window;

// Edits where the selected performers' labels sit at the current set and subset:
// their direction, their length, their side along the forms, and the label
// settings every label shares.
class ToolPerformerLabel : public Tool, public ToolPLPanel::Link {
public:
    ToolPerformerLabel();
    ~ToolPerformerLabel() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // Lengthens (or shortens, never below 0) every selected label by a step in
    // field units, as one undo step.
    void ChangeLabelLength(float step) override;

private:
    GL_Window* _glWindow = nullptr;
};
