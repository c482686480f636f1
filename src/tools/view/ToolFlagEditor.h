#pragma once

#include "tools/view/ToolEquipmentEditor.h"

class ToolFEPanel;

// The flag editor: the field view becomes a studio where the female model spins
// the flag being edited; the panel manages the flags of the Flags folder.
class ToolFlagEditor : public ToolEquipmentEditor {
public:
    ToolFlagEditor();
    ~ToolFlagEditor() override;

    ToolFEPanel* GetFlagPanel() const { return _flagPanel; }

private:
    ToolEquipmentPanel* prv_MakePanel(wxWindow* parent) override;
    // The studio in the flag's colours, the model's own given back after.
    void prv_DrawStudio() override;

    ToolFEPanel* _flagPanel = nullptr;
};
