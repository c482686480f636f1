#include "tools/forms/ToolFCPanel.h"

#include "forms/FormCircle.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFormCircle.h"
#include "tools/myLockCheck.h"
#include "tools/myPropertiesButton.h"
#include "tools/mySpinCtrl.h"
#include "tools/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

ToolFCPanel::ToolFCPanel(wxWindow* parent, ToolFormCircle* tool) : ToolFormPanel(parent, tool), _tool(tool) {
    SetTool(tool);
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);
    _dotsSpin = new mySpinCtrl(this, 535, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0, 1000, 1);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    prv_AddSpinRow(global, _("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, 536, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    prv_AddSpinRow(global, _("Interval Paces:"), _intervalSpin, _intervalLock);
    _radiusSpin =
        new mySpinCtrlFloat(this, 537, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _radiusLock = new myLockCheck(this, Form::LOCK_LENGTH);
    prv_AddSpinRow(global, _("Rudius (feet):"), _radiusSpin, _radiusLock);
    _sidesSpin = new mySpinCtrl(this, 538, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 3, 80, 45);
    prv_AddSpinRow(global, _("Number of Sides:"), _sidesSpin, nullptr);

    prv_AddFormButtons(global, _("Create New Form"), 3003, 3004);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinDots, this, 535);
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinInterval, this, 536);
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinRadius, this, 537);
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinSides, this, 538);
    Bind(wxEVT_CHECKBOX, &ToolFCPanel::OnCheckLock, this, Form::LOCK_COUNT, Form::LOCK_INTERVAL);

    AddSectionsToSizer();
    UpdateToolDisplay();
}

ToolFCPanel::~ToolFCPanel() = default;

myLockCheck* ToolFCPanel::GetLock(int lockId) const {
    switch (lockId) {
        case Form::LOCK_COUNT:
            return _dotsLock;
        case Form::LOCK_INTERVAL:
            return _intervalLock;
        case Form::LOCK_LENGTH:
            return _radiusLock;
        default:
            return nullptr;
    }
}

void ToolFCPanel::prv_SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolFCPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<FormCircle> circle = _tool->GetCurrentForm();
    if (!_tool->HasEditableForm()) {
        prv_EnableFormSections(2, false);
        return;
    }
    if (!_deleteButton->IsEnabled()) {
        prv_EnableFormSections(2, true);
    }
    _intervalSpin->SetValue(circle->GetInterval());
    _dotsSpin->SetValue(circle->GetDotCount());
    _radiusSpin->SetValue(10.0f * circle->GetRadius());
    _sidesSpin->SetValue(circle->GetSides());
    prv_SetLockCheck(_intervalLock, circle->GetIntervalLock());
    prv_SetLockCheck(_dotsLock, circle->GetLock());
    prv_SetLockCheck(_radiusLock, circle->GetLengthLock());
    _reverseLastSelectionButton->Enable(circle->AreGroupIndicesValid());
    prv_ResetSlideOrder(circle->GetDotCount());
    Refresh();
    Update();
}

void ToolFCPanel::OnSpinDots(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    cdz::misc::SetFormDotCount(*_tool->GetCurrentForm(), _dotsSpin->GetValue(), _intervalSpin->GetValue());
    _tool->GetCurrentForm()->MoveAllPerformers();
    _tool->GetCurrentForm()->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    cdz::misc::SetFormInterval(*_tool->GetCurrentForm(), _dotsSpin->GetValue(), _intervalSpin->GetValue());
    _tool->GetCurrentForm()->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnSpinRadius(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    _tool->GetCurrentForm()->SetRadius(_radiusSpin->GetValue());
    _tool->GetCurrentForm()->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnSpinSides(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    int sides = _sidesSpin->GetValue();
    if (sides < 3) {
        sides = 3;
        _sidesSpin->SetValue(sides);
    }
    _tool->RecordFormChange();
    _tool->GetCurrentForm()->SetSides(sides);
    _tool->GetCurrentForm()->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnCheckLock(wxCommandEvent& event) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormCircle> circle = _tool->GetCurrentForm();
    cdz::misc::ClickFormLock(*circle, event.GetId(), [this] { _tool->RecordFormChange(); });
    prv_SetLockCheck(_dotsLock, circle->GetLock());
    prv_SetLockCheck(_intervalLock, circle->GetIntervalLock());
    prv_SetLockCheck(_radiusLock, circle->GetLengthLock());
}
