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
    auto addRow = [this, global](const wxString& label, wxWindow* spin, myLockCheck* lock) {
        prv_AddText(global, label);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(spin, 0, wxLEFT | wxRIGHT, 5);
        row->Add(lock, 0, wxALIGN_CENTER_VERTICAL);
        global->Add(row, 0, wxTOP | wxBOTTOM, 2);
    };
    _dotsSpin = new mySpinCtrl(this, 535, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0, 1000, 0);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    addRow(_("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, 536, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    addRow(_("Interval Paces:"), _intervalSpin, _intervalLock);
    _lengthSpin =
        new mySpinCtrlFloat(this, 537, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _lengthLock = new myLockCheck(this, Form::LOCK_LENGTH);
    addRow(_("Length in Feet:"), _lengthSpin, _lengthLock);

    _createButton = prv_AddButton(global, 1073, _("Create New Form"));
    _deleteButton = prv_AddButton(global, 3001, _("Delete Form"));
    prv_AddFlipButtons(global, 3003, 3004);

    wxSizer* ordering = GetSectionSizer(1);
    prv_AddButton(ordering, 534, _("Reverse All"));
    _reverseLastSelectionButton = prv_AddButton(ordering, 533, _("Reverse Last Selection"));
    prv_AddButton(ordering, 1008, _("Expand to Fit"));
    prv_AddSlideOrder(ordering);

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

void ToolFLPanel::prv_EnableFormControls(bool enable) {
    EnableSection(0, enable);
    EnableSection(1, enable);
    _createButton->Enable(true);
    Refresh();
}

void ToolFLPanel::prv_SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolFLPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<FormLine> line = _tool->GetCurrentForm();
    if (!_tool->HasEditableForm()) {
        prv_EnableFormControls(false);
        return;
    }
    if (!_deleteButton->IsEnabled()) {
        prv_EnableFormControls(true);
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

void ToolFLPanel::prv_ApplyDotCount(int count) {
    const std::shared_ptr<FormLine> line = _tool->GetCurrentForm();
    if (line->GetLock() && line->GetIntervalLock()) {
        line->SetDotCountAndInterval(count, _intervalSpin->GetValue());
    } else {
        line->SetDotCount(count);
    }
}

void ToolFLPanel::prv_ApplyInterval(float interval) {
    const std::shared_ptr<FormLine> line = _tool->GetCurrentForm();
    if (line->GetLock() && line->GetIntervalLock()) {
        line->SetDotCountAndInterval(_dotsSpin->GetValue(), interval);
    } else {
        line->SetInterval(interval);
    }
}

void ToolFLPanel::OnSpinDots(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    prv_ApplyDotCount(_dotsSpin->GetValue());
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
    prv_ApplyInterval(_intervalSpin->GetValue());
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
    cdz::misc::FormLocks locks{line->GetLock(), line->GetIntervalLock(), line->GetLengthLock()};
    if (cdz::misc::ToggleFormLock(locks, event.GetId())) {
        _tool->RecordFormChange();
        line->SetLock(Form::LOCK_COUNT, locks.count);
        line->SetLock(Form::LOCK_INTERVAL, locks.interval);
        line->SetLock(Form::LOCK_LENGTH, locks.length);
    }
    // The boxes show the locks in force, also when the click was refused.
    prv_SetLockCheck(_dotsLock, line->GetLock());
    prv_SetLockCheck(_intervalLock, line->GetIntervalLock());
    prv_SetLockCheck(_lengthLock, line->GetLengthLock());
}
