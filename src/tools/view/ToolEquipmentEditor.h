#pragma once

#include "view/Tool.h"

class Gui;
class ToolEquipmentPanel;

// The tool class of an equipment editor: the field view becomes the studio of the
// panel it makes, and the studio camera goes when the tool does.
class ToolEquipmentEditor : public Tool {
public:
    ToolEquipmentEditor();
    ~ToolEquipmentEditor() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;

protected:
    virtual ToolEquipmentPanel* prv_MakePanel(wxWindow* parent) = 0;
    // The studio of the panel; a kind may wrap it.
    virtual void prv_DrawStudio();

    Gui* _gui = nullptr;
    ToolEquipmentPanel* _equipmentPanel = nullptr;
};
