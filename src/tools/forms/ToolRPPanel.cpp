/*
 * Shows a rotation angle and passes the user's input to a Link, which keeps the real value. A spin
 * step or Enter goes to SetAngle, and UpdateToolDisplay then reads the angle back, so the field
 * shows what the link reports and not merely what was typed. The button only asks the link to
 * perform the rotation.
 */
#include "tools/forms/ToolRPPanel.h"

#include "widgets/mySpinCtrl.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

wxBEGIN_EVENT_TABLE(ToolRPPanel, ToolPanel)
    EVT_BUTTON(ToolRPPanel::ID_PERFORM, ToolRPPanel::OnButtonPerformRotation)
    EVT_SPINCTRL(ToolRPPanel::ID_ANGLE, ToolRPPanel::OnSpinAngle)
    EVT_TEXT_ENTER(ToolRPPanel::ID_ANGLE, ToolRPPanel::OnTextEnterAngle)
wxEND_EVENT_TABLE()

ToolRPPanel::ToolRPPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {
    CreateSection0(_("Rotate"));
    wxBoxSizer* section = GetSectionSizer(0);
    _captionText = new myStaticText(this, wxID_ANY, _("Rotate Selection:"));
    section->Add(_captionText, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The range allows three full turns either way (3 * 360 = 1080). Without wxTE_PROCESS_ENTER
    // the text-enter handler would not be called.
    _angleSpin = new mySpinCtrl(this, ID_ANGLE, "0", wxDefaultPosition, wxSize(60, 20),
                                wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, -1080, 1080, 0);
    _degreesText = new myStaticText(this, wxID_ANY, _("Degrees"));
    row->Add(_angleSpin, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(_degreesText, 0, wxALIGN_CENTER_VERTICAL);
    section->Add(row, 0, wxALL, 5);
    _performButton = new myPropertiesButton(this, ID_PERFORM, _("Perform Rotation"));
    section->Add(_performButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    AddSectionsToSizer();
    Layout();
}

void ToolRPPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker lock(this);
    // Having no link and having no moves look the same to the user: the section is disabled and
    // the field keeps its last number.
    const bool active = _link != nullptr && _link->GetMoveCount() > 0;
    EnableSection(0, active);
    if (active) {
        // The cast drops the fraction, so a handle dragged to 44.7 degrees shows as 44.
        _angleSpin->SetValue(static_cast<int>(_link->GetRotateAngle()));
        Refresh(false);
        Update();
    }
}

void ToolRPPanel::OnButtonPerformRotation(wxCommandEvent&) {
    if (_link != nullptr) {
        _link->PerformRotation();
    }
}

void ToolRPPanel::prv_ApplySpin() {
    if (_link != nullptr) {
        _link->SetAngle(static_cast<float>(_angleSpin->GetValue()));
    }
    UpdateToolDisplay();
}

void ToolRPPanel::OnSpinAngle(wxSpinEvent&) { prv_ApplySpin(); }

void ToolRPPanel::OnTextEnterAngle(wxCommandEvent& event) {
    event.StopPropagation();
    prv_ApplySpin();
}
