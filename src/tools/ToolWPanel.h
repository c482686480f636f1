#pragma once

#include "widgets/ToolPanel.h"

// The welcome tool's panel: the skinned background alone, without sections or slider.
class ToolWPanel : public ToolPanel {
public:
    explicit ToolWPanel(wxWindow* parent) : ToolPanel(parent, false) {}
    ~ToolWPanel() override = default;
};
