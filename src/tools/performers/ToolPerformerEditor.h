#pragma once

#include "view/Tool.h"

// Edits what belongs to a performer as a member of the ensemble: name, label,
// primary equipment, chair, ability, base uniform and marker. The performer the
// panel shows is highlighted on the field.
class ToolPerformerEditor : public Tool {
public:
    ToolPerformerEditor();
    ~ToolPerformerEditor() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
};
