#pragma once

#include "view/Tool.h"

class Gui;
class ToolUEPanel;

// The uniform editor: its panel holds the editing; the tool draws the preview
// (a backdrop, two logo boards and the model wearing the edited uniform) into
// the field view through a camera it keeps from the view before and gives back.
class ToolUniformEditor : public Tool {
public:
    ToolUniformEditor();
    ~ToolUniformEditor() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    void UpdateToolDisplay() override;

    ToolUEPanel* GetUniformPanel() const { return _uniformPanel; }

private:
    Gui* _gui = nullptr;
    ToolUEPanel* _uniformPanel = nullptr;
};
