#pragma once

#include "tools/view/ToolEquipmentEditor.h"

class ToolDEPanel;

// The drum editor: the field view becomes a studio where the male model carries
// the drum set being edited; the panel manages the sets of the Drums folder.
class ToolDrumEditor : public ToolEquipmentEditor {
public:
    ToolDrumEditor();
    ~ToolDrumEditor() override;

    ToolDEPanel* GetDrumPanel() const { return _drumPanel; }

private:
    ToolEquipmentPanel* prv_MakePanel(wxWindow* parent) override;

    ToolDEPanel* _drumPanel = nullptr;
};
