/*
 * Extends the shared dots panel with a line's length and its lock. A new length is recorded for
 * undo, set on the line and then shown by redrawing the field and refreshing the panel. The prv_
 * overrides give the base class access to the concrete FormLine and expect an editable one, while
 * the event handlers return early without it.
 */
#include "tools/forms/ToolFLPanel.h"

#include "forms/FormLine.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>

// The line's dot count may be set to nothing; a new interval forgets the last selection's
// groups; the reverse-last-selection button is set when the panel comes back to a line.
ToolFLPanel::ToolFLPanel(wxWindow* parent, Link* link) : ToolDotsFormPanel(parent, link, Rules{0, true, true}) {
    wxSizer* global = prv_AddDotsRows();
    _lengthSpin =
        new mySpinCtrlFloat(this, kLengthSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 0.0f, 1000.0f, 0.0f);
    _lengthLock = new myLockCheck(this, Form::LOCK_LENGTH);
    prv_AddSpinRow(global, _("Length in Feet:"), _lengthSpin, _lengthLock);

    prv_AddFormButtons(global, _("Create New Form"), kFlipHorizontalId, kFlipVerticalId);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    prv_BindDotsHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFLPanel::OnSpinLength, this, kLengthSpinId);

    AddSectionsToSizer();
    // Needs the length spin and lock made above, since prv_ShowForm fills both.
    UpdateToolDisplay();
}

ToolFLPanel::~ToolFLPanel() = default;

// Answers for the length lock, which the base class does not hold, and passes other ids on to it.
myLockCheck* ToolFLPanel::GetLock(int lockId) const {
    return lockId == Form::LOCK_LENGTH ? _lengthLock : ToolDotsFormPanel::GetLock(lockId);
}

void ToolFLPanel::prv_ApplyDotCount(int count, float interval) {
    // The line is dereferenced without a test, so the caller must already know that one is
    // editable.
    cdz::misc::SetFormDotCount(*prv_EditableForm<FormLine>(), count, interval);
}

void ToolFLPanel::prv_ApplyInterval(int count, float interval) {
    cdz::misc::SetFormInterval(*prv_EditableForm<FormLine>(), count, interval);
}

void ToolFLPanel::prv_ShowForm() {
    const std::shared_ptr<FormLine> line = prv_EditableForm<FormLine>();
    prv_ShowDotsRows(*line);
    _lengthSpin->SetValue(10.0f * line->GetLength());
    prv_SetLockCheck(_lengthLock, line->GetLengthLock());
}

void ToolFLPanel::OnSpinLength(wxSpinEvent& /*event*/) {
    const std::shared_ptr<FormLine> line = prv_EditableForm<FormLine>();
    if (!line) {
        return;
    }
    // Comes before SetLength, so that undo returns to the old length.
    _link->RecordFormChange();
    line->SetLength(_lengthSpin->GetValue());
    line->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFLPanel::OnCheckLock(wxCommandEvent& event) {
    const std::shared_ptr<FormLine> line = prv_EditableForm<FormLine>();
    if (!line) {
        return;
    }
    // ClickFormLock receives the recording as a callback, so that it can decide whether the click
    // deserves an undo step.
    cdz::misc::ClickFormLock(*line, event.GetId(), [this] { _link->RecordFormChange(); });
    // The boxes show the locks in force, also when the click was refused.
    prv_ShowDotsLocks(*line);
    prv_SetLockCheck(_lengthLock, line->GetLengthLock());
}
