/*
 * Gives the base tool a drum panel and keeps a pointer of its exact type.
 */
#include "tools/view/ToolDrumEditor.h"

#include "tools/view/ToolDEPanel.h"

ToolDrumEditor::ToolDrumEditor() = default;

ToolDrumEditor::~ToolDrumEditor() = default;

ToolEquipmentPanel* ToolDrumEditor::prv_MakePanel(wxWindow* parent) {
    _drumPanel = new ToolDEPanel(parent);
    return _drumPanel;
}
