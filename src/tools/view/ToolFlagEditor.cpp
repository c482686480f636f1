/*
 * Hands a flag panel to the equipment editor base and draws its studio with the preview colours
 * applied before and restored after.
 */
#include "tools/view/ToolFlagEditor.h"

#include "tools/view/ToolFEPanel.h"

ToolFlagEditor::ToolFlagEditor() = default;

ToolFlagEditor::~ToolFlagEditor() = default;

ToolEquipmentPanel* ToolFlagEditor::prv_MakePanel(wxWindow* parent) {
    _flagPanel = new ToolFEPanel(parent);
    return _flagPanel;
}

void ToolFlagEditor::prv_DrawStudio() {
    _flagPanel->ApplyPreviewColours();
    _flagPanel->DrawStudio();
    _flagPanel->RestorePreviewColours();
}
