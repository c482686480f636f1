/*
 * Completes the shared dots panel for an arc form by adding a row for the number of sides. Edits
 * go to the FormArc first and the controls are then filled from it again. The form counts outline
 * points while the panel counts sides, one fewer, so the value is converted on both reading and
 * writing.
 */
#include "tools/forms/ToolFAPanel.h"

#include "forms/FormArc.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>

ToolFAPanel::ToolFAPanel(wxWindow* parent, Link* link) : ToolDotsFormPanel(parent, link, Rules{1, false, false}) {
    wxSizer* global = prv_AddDotsRows();

    prv_AddText(global, _("Number of Sides:"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _sidesSpin = new mySpinCtrl(this, kSidesSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 2, 80, 45);
    row->Add(_sidesSpin, 0, wxLEFT | wxRIGHT, 5);
    row->AddStretchSpacer();
    row->Add(23, 0);
    global->Add(row, 0, wxTOP | wxBOTTOM, 2);

    prv_AddFormButtons(global, _("Create New Form"), kFlipHorizontalId, kFlipVerticalId);

    prv_AddOrderingControls(GetSectionSizer(1));

    prv_BindSharedHandlers();
    prv_BindDotsHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFAPanel::OnSpinSides, this, kSidesSpinId);

    AddSectionsToSizer();
    // Comes last because it fills controls created above. It also needs this class's prv_ShowForm,
    // which a call from the base constructor could not reach.
    UpdateToolDisplay();
}

ToolFAPanel::~ToolFAPanel() = default;

void ToolFAPanel::EnableSections(bool enable) { prv_EnableFormSections(2, enable); }

void ToolFAPanel::SetLockCheck(myLockCheck* box, bool checked) { prv_SetLockCheck(box, checked); }

// Runs after OnSpinDots has found an editable form, and relies on that form being a FormArc.
void ToolFAPanel::prv_ApplyDotCount(int count, float /*interval*/) { prv_EditableForm<FormArc>()->SetDotCount(count); }

void ToolFAPanel::prv_ApplyInterval(int /*count*/, float interval) { prv_EditableForm<FormArc>()->SetInterval(interval); }

void ToolFAPanel::prv_ShowForm() {
    const std::shared_ptr<FormArc> arc = prv_EditableForm<FormArc>();
    prv_ShowDotsRows(*arc);
    // An outline of 46 points shows as 45 sides.
    _sidesSpin->SetValue(arc->GetOutlinePointCount() - 1);
}

void ToolFAPanel::OnSpinSides(wxSpinEvent& /*event*/) {
    const std::shared_ptr<FormArc> arc = prv_EditableForm<FormArc>();
    if (!arc) {
        return;
    }
    int sides = _sidesSpin->GetValue();
    if (sides < 2) {
        sides = 2;
        // Writes the raised value back so that spin and form agree: an entry of 1 becomes 2, and
        // SetSides gets 3.
        _sidesSpin->SetValue(sides);
    }
    _link->RecordFormChange();
    arc->SetSides(sides + 1);
    arc->SetGroupIndicesValid(false);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

// Exactly one of the two measures stays locked: a click moves the lock to the other one.
void ToolFAPanel::OnCheckLock(wxCommandEvent& event) {
    const std::shared_ptr<FormArc> arc = prv_EditableForm<FormArc>();
    if (!arc) {
        return;
    }
    _link->RecordFormChange();
    const bool clickedCount = event.GetId() == Form::LOCK_COUNT;
    // Read before either SetLock call, since both new states derive from it. If the count is
    // locked and its box is clicked, was is true: the count gets false and the interval true.
    const bool was = clickedCount ? arc->GetLock() : arc->GetIntervalLock();
    arc->SetLock(clickedCount ? Form::LOCK_COUNT : Form::LOCK_INTERVAL, !was);
    arc->SetLock(clickedCount ? Form::LOCK_INTERVAL : Form::LOCK_COUNT, was);
    // Sets both boxes from the form, so the one that was not clicked changes too.
    UpdateToolDisplay();
}
