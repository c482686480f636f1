#pragma once

#include "view/Tool.h"

// The default tool, active whenever no other tool is open: it takes no press, draws
// nothing and keeps no undo; its panel fills the pane "Welcome". The dispatcher keeps
// it for its whole life and only hides its pane while another tool is open.
class ToolWelcome : public Tool {
public:
    ToolWelcome() : Tool(false) {}
    ~ToolWelcome() override = default;

    ToolPanel* CreatePanel(wxWindow* parent) override;
};
