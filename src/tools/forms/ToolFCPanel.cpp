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
    auto addRow = [this, global](const wxString& label, wxWindow* spin, myLockCheck* lock) {
        prv_AddText(global, label);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(spin, 0, wxLEFT | wxRIGHT, 5);
        if (lock != nullptr) {
            row->Add(lock, 0, wxALIGN_CENTER_VERTICAL);
        }
        global->Add(row, 0, wxTOP | wxBOTTOM, 2);
    };
    _dotsSpin = new mySpinCtrl(this, 535, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0, 1000, 1);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    addRow(_("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, 536, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    addRow(_("Interval Paces:"), _intervalSpin, _intervalLock);
    _radiusSpin =
        new mySpinCtrlFloat(this, 537, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _radiusLock = new myLockCheck(this, Form::LOCK_LENGTH);
    addRow(_("Rudius (feet):"), _radiusSpin, _radiusLock);
    _sidesSpin = new mySpinCtrl(this, 538, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 3, 80, 45);
    addRow(_("Number of Sides:"), _sidesSpin, nullptr);

    _createButton = prv_AddButton(global, 1073, _("Create New Form"));
    _deleteButton = prv_AddButton(global, 3001, _("Delete Form"));
    prv_AddFlipButtons(global, 3003, 3004);

    wxSizer* ordering = GetSectionSizer(1);
    prv_AddButton(ordering, 534, _("Reverse All"));
    _reverseLastSelectionButton = prv_AddButton(ordering, 533, _("Reverse Last Selection"));
    prv_AddButton(ordering, 1008, _("Expand to Fit"));
    prv_AddSlideOrder(ordering);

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

void ToolFCPanel::prv_EnableFormControls(bool enable) {
    EnableSection(0, enable);
    EnableSection(1, enable);
    _createButton->Enable(true);
    Refresh();
}

void ToolFCPanel::prv_SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolFCPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<FormCircle> circle = _tool->GetCurrentForm();
    if (!_tool->HasEditableForm()) {
        prv_EnableFormControls(false);
        return;
    }
    if (!_deleteButton->IsEnabled()) {
        prv_EnableFormControls(true);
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

void ToolFCPanel::prv_ApplyDotCount(int count) {
    const std::shared_ptr<FormCircle> circle = _tool->GetCurrentForm();
    if (circle->GetLock() && circle->GetIntervalLock()) {
        circle->SetDotCountAndInterval(count, _intervalSpin->GetValue());
    } else {
        circle->SetDotCount(count);
    }
}

void ToolFCPanel::prv_ApplyInterval(float interval) {
    const std::shared_ptr<FormCircle> circle = _tool->GetCurrentForm();
    if (circle->GetLock() && circle->GetIntervalLock()) {
        circle->SetDotCountAndInterval(_dotsSpin->GetValue(), interval);
    } else {
        circle->SetInterval(interval);
    }
}

void ToolFCPanel::OnSpinDots(wxSpinEvent& /*event*/) {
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

void ToolFCPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    if (!_tool->HasEditableForm()) {
        return;
    }
    _tool->RecordFormChange();
    prv_ApplyInterval(_intervalSpin->GetValue());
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
    cdz::misc::FormLocks locks{circle->GetLock(), circle->GetIntervalLock(), circle->GetLengthLock()};
    if (cdz::misc::ToggleFormLock(locks, event.GetId())) {
        _tool->RecordFormChange();
        circle->SetLock(Form::LOCK_COUNT, locks.count);
        circle->SetLock(Form::LOCK_INTERVAL, locks.interval);
        circle->SetLock(Form::LOCK_LENGTH, locks.length);
    }
    prv_SetLockCheck(_dotsLock, circle->GetLock());
    prv_SetLockCheck(_intervalLock, circle->GetIntervalLock());
    prv_SetLockCheck(_radiusLock, circle->GetLengthLock());
}
