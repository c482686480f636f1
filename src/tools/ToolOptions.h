#pragma once

#include "view/Tool.h"

// The user's general preferences as check boxes; every change is saved at once.
// The tool does nothing on the field.
class ToolOptions : public Tool {
public:
    ToolOptions() : Tool(false) {}
    ~ToolOptions() override = default;

    ToolPanel* CreatePanel(wxWindow* parent) override;
};
