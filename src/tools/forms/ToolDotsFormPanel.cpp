/*
 * Builds the dot-count and interval rows shared by the dot-based form panels and keeps them in
 * step with the form being edited. A spin event passes both rows' values to the kind's apply hook,
 * then refreshes the panel, so the controls show what the form holds afterwards. The spins and
 * lock boxes are null until prv_AddDotsRows runs, so a kind calls it before its first refresh.
 */
#include "tools/forms/ToolDotsFormPanel.h"

#include "forms/Form.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>

ToolDotsFormPanel::ToolDotsFormPanel(wxWindow* parent, Link* link, const Rules& rules)
    : ToolFormPanel(parent, link), _rules(rules) {}

ToolDotsFormPanel::~ToolDotsFormPanel() = default;

wxSizer* ToolDotsFormPanel::prv_AddDotsRows() {
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);
    _dotsSpin = new mySpinCtrl(this, kDotsSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS,
                               _rules.minDots, 1000, _rules.minDots);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    prv_AddSpinRow(global, _("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin =
        new mySpinCtrlFloat(this, kIntervalSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    prv_AddSpinRow(global, _("Interval Paces:"), _intervalSpin, _intervalLock);
    return global;
}

void ToolDotsFormPanel::prv_BindDotsHandlers() {
    Bind(wxEVT_SPINCTRL, &ToolDotsFormPanel::OnSpinDots, this, kDotsSpinId);
    Bind(wxEVT_SPINCTRL, &ToolDotsFormPanel::OnSpinInterval, this, kIntervalSpinId);
    // One binding covers the whole id range from LOCK_COUNT to LOCK_INTERVAL, so the first must
    // not be the larger. The kind's own OnCheckLock receives the clicks.
    Bind(wxEVT_CHECKBOX, &ToolDotsFormPanel::OnCheckLock, this, Form::LOCK_COUNT, Form::LOCK_INTERVAL);
}

myLockCheck* ToolDotsFormPanel::GetLock(int lockId) const {
    switch (lockId) {
        case Form::LOCK_COUNT:
            return _dotsLock;
        case Form::LOCK_INTERVAL:
            return _intervalLock;
        default:
            return nullptr;
    }
}

void ToolDotsFormPanel::prv_SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolDotsFormPanel::prv_ShowDotsValues(float interval, int dotCount) {
    _intervalSpin->SetValue(interval);
    _dotsSpin->SetValue(dotCount);
}

void ToolDotsFormPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        prv_EnableFormSections(2, false);
        return;
    }
    // Read before the sections are enabled, so the reverse button's test below can still tell a
    // return to a form from a plain refresh.
    const bool comingBack = !_deleteButton->IsEnabled();
    if (comingBack) {
        prv_EnableFormSections(2, true);
    }
    // The performers on the form keep their dots: the count goes no lower than there are of them.
    _dotsSpin->SetMin(std::max(_rules.minDots, form->GetPerformerCount()));
    // The count's minimum is already this form's own here; one left from a form with more
    // performers could lie above the count being shown.
    prv_ShowForm();
    // With reverseOnlyOnEnable set, a plain refresh leaves the button as it was, even if the group
    // indices have changed since.
    if (comingBack || !_rules.reverseOnlyOnEnable) {
        _reverseLastSelectionButton->Enable(form->AreGroupIndicesValid());
    }
    prv_ResetSlideOrder(form->GetDotCount());
    Refresh();
    Update();
}

void ToolDotsFormPanel::OnSpinDots(wxSpinEvent& /*event*/) {
    const std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    prv_ApplyDotCount(_dotsSpin->GetValue(), _intervalSpin->GetValue());
    form->MoveAllPerformers();
    // Must come before UpdateToolDisplay, which reads this flag to set the reverse button.
    form->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolDotsFormPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    const std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    // The hook gets the dot count too, though a kind may ignore it.
    prv_ApplyInterval(_dotsSpin->GetValue(), _intervalSpin->GetValue());
    form->MoveAllPerformers();
    if (_rules.intervalRegroups) {
        form->SetGroupIndicesValid(false);
    }
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}
