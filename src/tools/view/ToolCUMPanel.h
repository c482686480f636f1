#pragma once

#include "widgets/ToolPanel.h"

// The canvas usage panel: one section, "Usage", without controls.
class ToolCUMPanel : public ToolPanel {
public:
    explicit ToolCUMPanel(wxWindow* parent);
    void UpdateToolDisplay() override;
};
