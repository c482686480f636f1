#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class ToolRotatePath;
class mySpinCtrl;
class myPropertiesButton;
class myStaticText;
class wxSpinEvent;

// The panel of the rotate-path tool: the angle and the button that performs it.
class ToolRPPanel : public ToolPanel {
public:
    enum { ID_ANGLE = 917, ID_PERFORM = 1072 };

    explicit ToolRPPanel(wxWindow* parent);

    // Keeps the owning tool, typed, besides the base panel's pointer.
    void SetTool(ToolRotatePath* tool);
    void UpdateToolDisplay() override;

    void OnButtonPerformRotation(wxCommandEvent& event);
    void OnSpinAngle(wxSpinEvent& event);
    void OnTextEnterAngle(wxCommandEvent& event);

    mySpinCtrl* GetAngleSpin() const { return _angleSpin; }
    myPropertiesButton* GetPerformButton() const { return _performButton; }

private:
    void prv_ApplySpin();

    ToolRotatePath* _owner = nullptr;
    mySpinCtrl* _angleSpin = nullptr;
    myStaticText* _captionText = nullptr;
    myStaticText* _degreesText = nullptr;
    myPropertiesButton* _performButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
