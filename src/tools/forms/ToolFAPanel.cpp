#include "tools/forms/ToolFAPanel.h"

#include "forms/FormArc.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFormArc.h"
#include "tools/myLockCheck.h"
#include "tools/myPropertiesButton.h"
#include "tools/mySpinCtrl.h"
#include "tools/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

ToolFAPanel::ToolFAPanel(wxWindow* parent, ToolFormArc* tool) : ToolFormPanel(parent, tool), _tool(tool) {
    SetTool(tool);
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);

    _dotsSpin = new mySpinCtrl(this, 535, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1, 1000, 1);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    prv_AddSpinRow(global, _("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, 536, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    prv_AddSpinRow(global, _("Interval Paces:"), _intervalSpin, _intervalLock);

    prv_AddText(global, _("Number of Sides:"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _sidesSpin = new mySpinCtrl(this, 538, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 2, 80, 45);
    row->Add(_sidesSpin, 0, wxLEFT | wxRIGHT, 5);
    row->AddStretchSpacer();
    row->Add(23, 0);
    global->Add(row, 0, wxTOP | wxBOTTOM, 2);

    prv_AddFormButtons(global, _("Create New Form"), 3004, 3005);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFAPanel::OnSpinDots, this, 535);
    Bind(wxEVT_SPINCTRL, &ToolFAPanel::OnSpinInterval, this, 536);
    Bind(wxEVT_SPINCTRL, &ToolFAPanel::OnSpinSides, this, 538);
    Bind(wxEVT_CHECKBOX, &ToolFAPanel::OnCheckLock, this, Form::LOCK_COUNT);
    Bind(wxEVT_CHECKBOX, &ToolFAPanel::OnCheckLock, this, Form::LOCK_INTERVAL);

    AddSectionsToSizer();
    UpdateToolDisplay();
}

ToolFAPanel::~ToolFAPanel() = default;

void ToolFAPanel::EnableSections(bool enable) { prv_EnableFormSections(2, enable); }

void ToolFAPanel::SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolFAPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    if (!_tool->HasEditableForm()) {
        EnableSections(false);
        return;
    }
    if (!_deleteButton->IsEnabled()) {
        EnableSections(true);
    }
    const std::shared_ptr<FormArc> arc = _tool->GetCurrentForm();
    _intervalSpin->SetValue(arc->GetInterval());
    _dotsSpin->SetValue(arc->GetDotCount());
    _sidesSpin->SetValue(arc->GetOutlinePointCount() - 1);
    SetLockCheck(_intervalLock, arc->GetIntervalLock());
    SetLockCheck(_dotsLock, arc->GetLock());
    _reverseLastSelectionButton->Enable(arc->AreGroupIndicesValid());
    prv_ResetSlideOrder(arc->GetDotCount());
    Refresh();
    Update();
}

void ToolFAPanel::OnSpinDots(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormArc> arc = _tool->GetCurrentForm();
    _tool->RecordFormChange();
    arc->SetDotCount(_dotsSpin->GetValue());
    arc->MoveAllPerformers();
    arc->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFAPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormArc> arc = _tool->GetCurrentForm();
    _tool->RecordFormChange();
    arc->SetInterval(_intervalSpin->GetValue());
    arc->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFAPanel::OnSpinSides(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    int sides = _sidesSpin->GetValue();
    if (sides < 2) {
        sides = 2;
        _sidesSpin->SetValue(sides);
    }
    const std::shared_ptr<FormArc> arc = _tool->GetCurrentForm();
    _tool->RecordFormChange();
    arc->SetSides(sides + 1);
    arc->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

// Exactly one of the two measures stays locked: a click moves the lock to the other one.
void ToolFAPanel::OnCheckLock(wxCommandEvent& event) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormArc> arc = _tool->GetCurrentForm();
    _tool->RecordFormChange();
    const bool clickedCount = event.GetId() == Form::LOCK_COUNT;
    const bool was = clickedCount ? arc->GetLock() : arc->GetIntervalLock();
    arc->SetLock(clickedCount ? Form::LOCK_COUNT : Form::LOCK_INTERVAL, !was);
    arc->SetLock(clickedCount ? Form::LOCK_INTERVAL : Form::LOCK_COUNT, was);
    UpdateToolDisplay();
}
