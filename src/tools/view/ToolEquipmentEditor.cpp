/*
 * Runs an equipment panel's studio: CreatePanel takes the panel from the derived tool and opens
 * its studio, Draw paints it, and the destructor closes the studio camera.
 */
#include "tools/view/ToolEquipmentEditor.h"

#include "tools/view/EquipmentStudio.h"
#include "tools/view/ToolEquipmentPanel.h"
#include "view/GUI.h"

#include <GL/gl.h>

ToolEquipmentEditor::ToolEquipmentEditor() : Tool(false), _gui(Gui::Instance()) {}

ToolEquipmentEditor::~ToolEquipmentEditor() { EquipmentStudio::CloseCamera(_gui); }

ToolPanel* ToolEquipmentEditor::CreatePanel(wxWindow* parent) {
    _equipmentPanel = prv_MakePanel(parent);
    _panel = _equipmentPanel;
    _equipmentPanel->OpenStudio(parent);
    return _equipmentPanel;
}

void ToolEquipmentEditor::Draw(unsigned int renderMode) {
    // Other render modes, such as GL_SELECT for picking, draw nothing here.
    if (renderMode != GL_RENDER || _panel == nullptr || _equipmentPanel == nullptr) {
        return;
    }
    prv_DrawStudio();
}

void ToolEquipmentEditor::prv_DrawStudio() { _equipmentPanel->DrawStudio(); }
