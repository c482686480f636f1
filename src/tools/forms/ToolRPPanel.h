#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class mySpinCtrl;
class myPropertiesButton;
class myStaticText;
class wxSpinEvent;

// The panel of the rotate-path tool: the angle and the button that performs it.
class ToolRPPanel : public ToolPanel {
public:
    enum { ID_ANGLE = 917, ID_PERFORM = 1072 };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // The number of moves the rotation turns (none: nothing to rotate).
        virtual int GetMoveCount() const = 0;
        // The angle the rotation's handle shows, in degrees.
        virtual double GetRotateAngle() const = 0;
        virtual void SetAngle(float angle) = 0;
        virtual void PerformRotation() = 0;
    };

    // Without a link the panel stays disabled.
    explicit ToolRPPanel(wxWindow* parent, Link* link = nullptr);

    void UpdateToolDisplay() override;

    void OnButtonPerformRotation(wxCommandEvent& event);
    void OnSpinAngle(wxSpinEvent& event);
    void OnTextEnterAngle(wxCommandEvent& event);

    mySpinCtrl* GetAngleSpin() const { return _angleSpin; }
    myPropertiesButton* GetPerformButton() const { return _performButton; }

private:
    void prv_ApplySpin();

    Link* _link = nullptr;
    mySpinCtrl* _angleSpin = nullptr;
    myStaticText* _captionText = nullptr;
    myStaticText* _degreesText = nullptr;
    myPropertiesButton* _performButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
