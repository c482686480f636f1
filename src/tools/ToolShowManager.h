#pragma once

#include "tools/ToolSMPanel.h"
#include "view/Tool.h"

// The show manager: the show's texts and its list of productions, edited in its
// panel. It draws nothing and takes no mouse input on the field.
class ToolShowManager : public Tool, public ToolSMPanel::Link {
public:
    ToolShowManager() : Tool(false) {}
    ~ToolShowManager() override = default;

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // Set while the panel has the frame load another production's drill: the
    // frame then keeps this tool open and the show as it is.
    bool IsLoading() const override { return _loading; }
    void SetLoading(bool loading) override { _loading = loading; }
    void ReturnToPerformerMode() override;

private:
    bool _loading = false;
};
