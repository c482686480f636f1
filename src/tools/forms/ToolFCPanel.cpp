/*
 * Extends the shared dots panel with a circle's radius, its lock and the number of sides. The prv_
 * overrides do the work that needs the concrete FormCircle and use it without a null test, so they
 * may be called only while a circle is editable. The event handlers make that test themselves and
 * do nothing without a circle.
 */
#include "tools/forms/ToolFCPanel.h"

#include "forms/FormCircle.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>

// A circle keeps at least one dot, and the two switches that the line's panel turns on stay off
// here.
ToolFCPanel::ToolFCPanel(wxWindow* parent, Link* link) : ToolDotsFormPanel(parent, link, Rules{1, false, false}) {
    wxSizer* global = prv_AddDotsRows();
    _radiusSpin =
        new mySpinCtrlFloat(this, kRadiusSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _radiusLock = new myLockCheck(this, Form::LOCK_LENGTH);
    prv_AddSpinRow(global, _("Rudius (feet):"), _radiusSpin, _radiusLock);
    _sidesSpin = new mySpinCtrl(this, kSidesSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 3, 80, 45);
    prv_AddSpinRow(global, _("Number of Sides:"), _sidesSpin, nullptr);

    prv_AddFormButtons(global, _("Create New Form"), kFlipHorizontalId, kFlipVerticalId);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    prv_BindDotsHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinRadius, this, kRadiusSpinId);
    Bind(wxEVT_SPINCTRL, &ToolFCPanel::OnSpinSides, this, kSidesSpinId);

    AddSectionsToSizer();
    // Runs after all controls are made, because prv_ShowForm writes to the radius and sides spins
    // and to the lock.
    UpdateToolDisplay();
}

ToolFCPanel::~ToolFCPanel() = default;

myLockCheck* ToolFCPanel::GetLock(int lockId) const {
    return lockId == Form::LOCK_LENGTH ? _radiusLock : ToolDotsFormPanel::GetLock(lockId);
}

void ToolFCPanel::prv_ApplyDotCount(int count, float interval) {
    cdz::misc::SetFormDotCount(*prv_EditableForm<FormCircle>(), count, interval);
}

void ToolFCPanel::prv_ApplyInterval(int count, float interval) {
    cdz::misc::SetFormInterval(*prv_EditableForm<FormCircle>(), count, interval);
}

void ToolFCPanel::prv_ShowForm() {
    const std::shared_ptr<FormCircle> circle = prv_EditableForm<FormCircle>();
    prv_ShowDotsRows(*circle);
    _radiusSpin->SetValue(10.0f * circle->GetRadius());
    _sidesSpin->SetValue(circle->GetSides());
    prv_SetLockCheck(_radiusLock, circle->GetLengthLock());
}

void ToolFCPanel::OnSpinRadius(wxSpinEvent& /*event*/) {
    const std::shared_ptr<FormCircle> circle = prv_EditableForm<FormCircle>();
    if (!circle) {
        return;
    }
    _link->RecordFormChange();
    circle->SetRadius(_radiusSpin->GetValue());
    // The dots have moved, so the group indices are marked invalid before anything is drawn again.
    circle->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnSpinSides(wxSpinEvent& /*event*/) {
    const std::shared_ptr<FormCircle> circle = prv_EditableForm<FormCircle>();
    if (!circle) {
        return;
    }
    int sides = _sidesSpin->GetValue();
    // Three sides are the least that enclose an area. A value of 2 becomes 3 in the control as
    // well, before the undo step is recorded.
    if (sides < 3) {
        sides = 3;
        _sidesSpin->SetValue(sides);
    }
    _link->RecordFormChange();
    circle->SetSides(sides);
    circle->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFCPanel::OnCheckLock(wxCommandEvent& event) {
    const std::shared_ptr<FormCircle> circle = prv_EditableForm<FormCircle>();
    if (!circle) {
        return;
    }
    // The event's id is passed on as the lock's id, so a lock box has to carry its Form::LOCK_
    // constant. Recording is handed over as a callback, which leaves it to ClickFormLock whether
    // an undo step is taken.
    cdz::misc::ClickFormLock(*circle, event.GetId(), [this] { _link->RecordFormChange(); });
    prv_ShowDotsLocks(*circle);
    prv_SetLockCheck(_radiusLock, circle->GetLengthLock());
}
