/*
 * Builds the controls that form tool panels have in common and carries out their commands. The
 * helpers create widgets under fixed ids, and prv_BindSharedHandlers connects those ids to the
 * handlers; the flip buttons get their ids from the caller and are bound as they are made.
 * Handlers that change a form fetch it through the link and do nothing when it is null. The button
 * edits record the form before they touch it, so that undo has the earlier state.
 */
#include "tools/forms/ToolFormPanel.h"

#include "forms/Form.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/myStaticText.h"

#include <wx/sizer.h>

ToolFormPanel::ToolFormPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {}

ToolFormPanel::~ToolFormPanel() = default;

myPropertiesButton* ToolFormPanel::prv_AddButton(wxSizer* sizer, int id, const wxString& label) {
    auto* button = new myPropertiesButton(this, id, label);
    sizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 2);
    return button;
}

void ToolFormPanel::prv_AddText(wxSizer* sizer, const wxString& label) {
    sizer->Add(new myStaticText(this, wxID_ANY, label), 0, wxLEFT | wxTOP, 5);
}

void ToolFormPanel::prv_AddSpinRow(wxSizer* sizer, const wxString& label, wxWindow* spin, myLockCheck* lock) {
    prv_AddText(sizer, label);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(spin, 0, wxLEFT | wxRIGHT, 5);
    if (lock != nullptr) {
        row->Add(lock, 0, wxALIGN_CENTER_VERTICAL);
    }
    sizer->Add(row, 0, wxTOP | wxBOTTOM, 2);
}

void ToolFormPanel::prv_AddFormButtons(wxSizer* sizer, const wxString& createLabel, int flipHorizontalId,
                                       int flipVerticalId) {
    _createButton = prv_AddButton(sizer, kCreateFormId, createLabel);
    _deleteButton = prv_AddButton(sizer, kDeleteFormId, _("Delete Form"));
    prv_AddFlipButtons(sizer, flipHorizontalId, flipVerticalId);
}

void ToolFormPanel::prv_AddReverseButtons(wxSizer* sizer) {
    prv_AddButton(sizer, kReverseAllId, _("Reverse All"));
    _reverseLastSelectionButton = prv_AddButton(sizer, kReverseLastSelectionId, _("Reverse Last Selection"));
}

void ToolFormPanel::prv_AddOrderingControls(wxSizer* sizer) {
    prv_AddReverseButtons(sizer);
    prv_AddButton(sizer, kExpandToFitId, _("Expand to Fit"));
    prv_AddSlideOrder(sizer);
}

void ToolFormPanel::prv_EnableFormSections(int sectionCount, bool enable) {
    for (int i = 0; i < sectionCount; ++i) {
        EnableSection(i, enable);
    }
    // Comes after the loop, which may just have disabled this button with its section; otherwise a
    // user without a form could not start one. prv_AddFormButtons must have run, since it sets the
    // pointer.
    _createButton->Enable(true);
    Refresh();
}

void ToolFormPanel::prv_AddFlipButtons(wxSizer* sizer, int horizontalId, int verticalId) {
    prv_AddText(sizer, _("Flip:"));
    prv_AddButton(sizer, horizontalId, _("Horizontal"));
    prv_AddButton(sizer, verticalId, _("Vertical"));
    // The axis passed on to Form::Flip is 0 for the horizontal button and 1 for the vertical one.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { prv_OnFlip(0); }, horizontalId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { prv_OnFlip(1); }, verticalId);
}

void ToolFormPanel::prv_AddSlideOrder(wxSizer* sizer) {
    prv_AddText(sizer, _("Slide Order:"));
    _slideOrderSlider = new mySkinSliderHorz(this, kSlideOrderId, 0, 100, wxDefaultPosition, wxSize(130, 18));
    sizer->Add(_slideOrderSlider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
}

// An unchanged count keeps the slider where it is. With 12 dots and the slider at 5, another call
// with 12 does nothing, while 13 puts it back to 0 with a range of 0 to 13. The performers are not
// shifted by this; only the reference point for the next shift starts over.
void ToolFormPanel::prv_ResetSlideOrder(int dotCount) {
    if (dotCount == _slideRange || _slideOrderSlider == nullptr) {
        return;
    }
    _lastSlidePosition = 0;
    _slideRange = dotCount;
    _slideOrderSlider->SetRange(0, dotCount);
    _slideOrderSlider->SetValue(0);
}

// Command events travel from a button up to its panel, so binding here by id works whichever of
// these controls a panel has created, and before or after it creates them.
void ToolFormPanel::prv_BindSharedHandlers() {
    Bind(wxEVT_BUTTON, &ToolFormPanel::OnButtonCreateNewForm, this, kCreateFormId);
    Bind(wxEVT_BUTTON, &ToolFormPanel::OnButtonDeleteForm, this, kDeleteFormId);
    Bind(wxEVT_BUTTON, &ToolFormPanel::OnButtonReverseAll, this, kReverseAllId);
    Bind(wxEVT_BUTTON, &ToolFormPanel::OnButtonReverseLastSelection, this, kReverseLastSelectionId);
    Bind(wxEVT_BUTTON, &ToolFormPanel::OnButtonExpandToFit, this, kExpandToFitId);
    Bind(wxEVT_SLIDER, &ToolFormPanel::OnSliderSlideOrder, this, kSlideOrderId);
}

void ToolFormPanel::OnButtonCreateNewForm(wxCommandEvent& /*event*/) { _link->BeginNewForm(); }

void ToolFormPanel::OnButtonDeleteForm(wxCommandEvent& /*event*/) {
    if (!_link->GetEditableForm()) {
        return;
    }
    _link->DropCurrentForm();
    // A form still being placed went with the drop, steps and all: nothing is left to delete.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // Deletion works on the set's form selection, not on the form fetched above, which only served
    // as the check that there is something to delete.
    if (sets->GetFormSelection().GetFormCount() > 0) {
        sets->DeleteSelectedForms();
    }
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFormPanel::prv_OnFlip(int axis) {
    std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    form->Flip(axis, nullptr);
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFormPanel::OnButtonReverseAll(wxCommandEvent& /*event*/) {
    std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    form->ReversePerformers();
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

void ToolFormPanel::OnButtonReverseLastSelection(wxCommandEvent& /*event*/) {
    std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    form->ReverseGroupPerformers();
    cdz::misc::RefreshFormViews();
}

// Every kind records this step: the empty dots it drops would otherwise be lost to undo.
void ToolFormPanel::OnButtonExpandToFit(wxCommandEvent& /*event*/) {
    std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    _link->RecordFormChange();
    form->SetGroupIndicesValid(false);
    form->RemoveEmptyDots();
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

void ToolFormPanel::OnSliderSlideOrder(wxCommandEvent& event) {
    std::shared_ptr<Form> form = _link->GetEditableForm();
    if (!form) {
        return;
    }
    const int position = event.GetInt();
    if (position != _lastSlidePosition) {
        // The form is shifted by the difference from the last position, since earlier shifts are
        // already in it. Going from 3 to 7 shifts by 4, and back to 5 by -2; a repeated event for
        // the same position shifts nothing.
        form->ShiftPerformers(position - _lastSlidePosition);
        _lastSlidePosition = position;
    }
    cdz::misc::RefreshFormViews();
}
