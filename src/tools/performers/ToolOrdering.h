#pragma once

#include "view/Tool.h"

// Shows and changes the order of the selection, which every operation that walks
// the selection follows. Nothing of it is recorded for undo.
class ToolOrdering : public Tool {
public:
    ToolOrdering();
    ~ToolOrdering() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
};
