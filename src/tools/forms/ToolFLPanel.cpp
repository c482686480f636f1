#include "tools/forms/ToolFLPanel.h"

#include "forms/FormLine.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFormLine.h"
#include "tools/myLockCheck.h"
#include "tools/myPropertiesButton.h"
#include "tools/mySpinCtrl.h"
#include "tools/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

ToolFLPanel::ToolFLPanel(wxWindow* parent, ToolFormLine* tool) : ToolFormPanel(parent, tool), _tool(tool) {
    SetTool(tool);
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);
    _dotsSpin = new mySpinCtrl(this, 535, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0, 1000, 0);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    prv_AddSpinRow(global, _("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, 536, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    prv_AddSpinRow(global, _("Interval Paces:"), _intervalSpin, _intervalLock);
    _lengthSpin =
        new mySpinCtrlFloat(this, 537, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _lengthLock = new myLockCheck(this, Form::LOCK_LENGTH);
    prv_AddSpinRow(global, _("Length in Feet:"), _lengthSpin, _lengthLock);

    prv_AddFormButtons(global, _("Create New Form"), 3003, 3004);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFLPanel::OnSpinDots, this, 535);
    Bind(wxEVT_SPINCTRL, &ToolFLPanel::OnSpinInterval, this, 536);
    Bind(wxEVT_SPINCTRL, &ToolFLPanel::OnSpinLength, this, 537);
    Bind(wxEVT_CHECKBOX, &ToolFLPanel::OnCheckLock, this, Form::LOCK_COUNT, Form::LOCK_INTERVAL);

    AddSectionsToSizer();
    UpdateToolDisplay();
}

ToolFLPanel::~ToolFLPanel() = default;

myLockCheck* ToolFLPanel::GetLock(int lockId) const {
    switch (lockId) {
        case Form::LOCK_COUNT:
            return _dotsLock;
        case Form::LOCK_INTERVAL:
            return _intervalLock;
        case Form::LOCK_LENGTH:
            return _lengthLock;
        default:
            return nullptr;
    }
}

void ToolFLPanel::prv_SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolFLPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<FormLine> line = _tool->GetCurrentForm();
    if (!_tool->HasEditableForm()) {
        prv_EnableFormSections(2, false);
        return;
    }
    if (!_deleteButton->IsEnabled()) {
        prv_EnableFormSections(2, true);
        _reverseLastSelectionButton->Enable(line->AreGroupIndicesValid());
    }
    _intervalSpin->SetValue(line->GetInterval());
    _dotsSpin->SetValue(line->GetDotCount());
    _lengthSpin->SetValue(10.0f * line->GetLength());
    prv_SetLockCheck(_intervalLock, line->GetIntervalLock());
    prv_SetLockCheck(_dotsLock, line->GetLock());
    prv_SetLockCheck(_lengthLock, line->GetLengthLock());
    prv_ResetSlideOrder(line->GetDotCount());
    Refresh();
    Update();
}

void ToolFLPanel::OnSpinDots(wxSpinEvent& /*event*/) {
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

void ToolFLPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    cdz::misc::SetFormInterval(*_tool->GetCurrentForm(), _dotsSpin->GetValue(), _intervalSpin->GetValue());
    _tool->GetCurrentForm()->MoveAllPerformers();
    _tool->GetCurrentForm()->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFLPanel::OnSpinLength(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    _tool->GetCurrentForm()->SetLength(_lengthSpin->GetValue());
    _tool->GetCurrentForm()->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFLPanel::OnCheckLock(wxCommandEvent& event) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormLine> line = _tool->GetCurrentForm();
    cdz::misc::ClickFormLock(*line, event.GetId(), [this] { _tool->RecordFormChange(); });
    // The boxes show the locks in force, also when the click was refused.
    prv_SetLockCheck(_dotsLock, line->GetLock());
    prv_SetLockCheck(_intervalLock, line->GetIntervalLock());
    prv_SetLockCheck(_lengthLock, line->GetLengthLock());
}
