/*
 * Builds the clone tool's panel and carries edits between its controls and the current FormClone.
 * Changes to the copies, offset, rotation and control points go through prv_Apply, which records
 * an undo step, alters the clone and refills the panel from it. Starting a form, finishing it and
 * adding dots are left to the tool behind _cloneLink, because they depend on clicks on the field.
 * The current dot is known to the panel alone and is brought back into range at each refresh.
 */
#include "tools/forms/ToolFClPanel.h"

#include "forms/FormClone.h"
#include "motion/Bezier.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

ToolFClPanel::ToolFClPanel(wxWindow* parent, Link* link) : ToolFormPanel(parent, link), _cloneLink(link) {
    CreateSection0(_("Create"));
    CreateSection1(_("Dots"));
    CreateSection2(_("Ordering"));
    wxSizer* create = GetSectionSizer(0);

    _dotsLabel = new myStaticText(this, wxID_ANY, _("Number of Dots:"));
    create->Add(_dotsLabel, 0, wxLEFT | wxTOP, 5);
    prv_AddText(create, _("Number of Clones:"));
    _cloneCountSpin = new mySpinCtrl(this, kCloneCountSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1, 100, 1);
    create->Add(_cloneCountSpin, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    prv_AddText(create, _("Offset (paces):"));
    auto addOffset = [this, create](const wxString& label, int id) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new myStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* spin = new mySpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, -100, 100, 0);
        row->Add(spin, 0);
        create->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 2);
        return spin;
    };
    _offsetXSpin = addOffset(_("x - "), kOffsetXSpinId);
    _offsetYSpin = addOffset(_("y - "), kOffsetYSpinId);
    prv_AddText(create, _("Rotational Offset:"));
    _rotationSpin =
        new mySpinCtrlFloat(this, kRotationalOffsetSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), 0, -360.0f, 360.0f, 0.0f);
    create->Add(_rotationSpin, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    // These two fill the base class's button pointers, and UpdateToolDisplay below relies on both.
    // They are made one by one because this panel has no flip buttons.
    _createButton = prv_AddButton(create, kCreateFormId, _("Finish Setting Points"));
    _deleteButton = prv_AddButton(create, kDeleteFormId, _("Delete Form"));

    wxSizer* dots = GetSectionSizer(1);
    prv_AddText(dots, _("Current Dot:"));
    _dotChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(66, -1));
    dots->Add(_dotChoice, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    _addDotsButton = prv_AddButton(dots, wxID_ANY, _("Add New Dots"));
    _deleteDotButton = prv_AddButton(dots, wxID_ANY, _("Delete Dot"));

    wxSizer* ordering = GetSectionSizer(2);
    prv_AddButton(ordering, kReverseAllId, _("Reverse All"));
    _reverseLastSelectionButton = prv_AddButton(ordering, kReverseLastSelectionId, _("Reverse Last Selection"));
    prv_AddSlideOrder(ordering);

    AddSectionsToSizer();
    // Placed before the bindings, so the first filling of the controls cannot reach a handler.
    UpdateToolDisplay();

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFClPanel::OnSpinCloneCount, this, kCloneCountSpinId);
    Bind(wxEVT_SPINCTRL, &ToolFClPanel::OnSpinOffset, this, kOffsetXSpinId, kOffsetYSpinId);
    Bind(wxEVT_SPINCTRL, &ToolFClPanel::OnSpinRotationalOffset, this, kRotationalOffsetSpinId);
    // These three controls were made with wxID_ANY and have no fixed id to bind on the panel, so
    // each handler is bound on the control itself.
    _dotChoice->Bind(wxEVT_CHOICE, &ToolFClPanel::OnChoiceCurrentDot, this);
    _addDotsButton->Bind(wxEVT_BUTTON, &ToolFClPanel::OnButtonAddNewDots, this);
    _deleteDotButton->Bind(wxEVT_BUTTON, &ToolFClPanel::OnButtonDeleteDot, this);
}

// The child controls outlive this part of the object, as the wxWindow base class destroys them
// later. Unbinding first keeps a late event from calling into a panel that is already partly gone.
ToolFClPanel::~ToolFClPanel() {
    _dotChoice->Unbind(wxEVT_CHOICE, &ToolFClPanel::OnChoiceCurrentDot, this);
    _addDotsButton->Unbind(wxEVT_BUTTON, &ToolFClPanel::OnButtonAddNewDots, this);
    _deleteDotButton->Unbind(wxEVT_BUTTON, &ToolFClPanel::OnButtonDeleteDot, this);
}

void ToolFClPanel::prv_EnableFormControls(bool enable) {
    for (int i = 0; i < 3; ++i) {
        EnableSection(i, enable);
    }
    // The create button sits in section 0 and would go off with it. It has to be switched on after
    // the loop, or there would be no way to start a clone when none exists.
    _createButton->Enable(true);
    Refresh();
}

void ToolFClPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    const std::shared_ptr<FormClone> clone = prv_EditableForm<FormClone>();
    if (!clone) {
        prv_EnableFormControls(false);
        return;
    }
    // A disabled delete button shows that the sections are off, so they are enabled just once when
    // a clone comes back.
    if (!_deleteButton->IsEnabled()) {
        prv_EnableFormControls(true);
    }
    _dotsLabel->SetLabel(wxString::Format("%s %d", _("Number of Dots:"), clone->GetDotCount()));
    _cloneCountSpin->SetValue(clone->GetCopies());
    _offsetXSpin->SetValue(clone->GetOffset(0));
    _offsetYSpin->SetValue(clone->GetOffset(1));
    _rotationSpin->SetValue(clone->GetRotation());
    prv_ResetSlideOrder(clone->GetDotCount());
    const int points = clone->GetBezier()->GetNodeCount();
    _dotChoice->Clear();
    for (int i = 1; i <= points; ++i) {
        _dotChoice->Append(wxString::Format("%d", i));
    }
    // Undo or a delete can leave fewer points than before. With three points and _currentDot at 2,
    // deleting that dot leaves two, and since 2 >= 2 the choice returns to the entry 1 at position
    // 0. Without any points nothing is selected.
    if (_currentDot >= points) {
        _currentDot = 0;
    }
    if (points > 0) {
        _dotChoice->SetSelection(_currentDot);
    }
    Refresh();
    Update();
}

// One button does two jobs: while points are being set it ends that step, otherwise it starts a
// new clone.
void ToolFClPanel::OnButtonCreateNewForm(wxCommandEvent& /*event*/) {
    if (_cloneLink->IsPlacingForm()) {
        _cloneLink->FinishSettingPoints();
    } else {
        _cloneLink->BeginNewForm();
    }
}

// Each change of the pattern is a step of its own, so that undo gives the clone back.
template <class Change>
void ToolFClPanel::prv_Apply(Change change) {
    const std::shared_ptr<FormClone> clone = prv_EditableForm<FormClone>();
    if (!clone) {
        return;
    }
    // Recorded before the change, so that the step holds the clone as it was. The early return
    // above means that no step is taken without a clone.
    _cloneLink->RecordFormChange();
    change(*clone);
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

void ToolFClPanel::OnSpinCloneCount(wxSpinEvent& /*event*/) {
    prv_Apply([this](FormClone& clone) { clone.SetCopies(_cloneCountSpin->GetValue()); });
}

void ToolFClPanel::OnSpinOffset(wxSpinEvent& event) {
    // The handler serves both offset spins, so the id decides the axis: 3011 gives 0 for x and
    // 3012 gives 1 for y.
    const int axis = event.GetId() == kOffsetXSpinId ? 0 : 1;
    prv_Apply([this, axis](FormClone& clone) { clone.SetOffset(axis, GetOffsetSpin(axis)->GetValue()); });
}

void ToolFClPanel::OnSpinRotationalOffset(wxSpinEvent& /*event*/) {
    prv_Apply([this](FormClone& clone) { clone.SetRotation(_rotationSpin->GetValue()); });
}

// Only the panel's index changes here, so there is no undo step and no redraw. It is zero-based,
// while the entries count from 1.
void ToolFClPanel::OnChoiceCurrentDot(wxCommandEvent& event) { _currentDot = event.GetSelection(); }

void ToolFClPanel::OnButtonAddNewDots(wxCommandEvent& /*event*/) { _cloneLink->AddNewDots(); }

void ToolFClPanel::OnButtonDeleteDot(wxCommandEvent& /*event*/) {
    prv_Apply([this](FormClone& clone) {
        const int points = clone.GetBezier()->GetNodeCount();
        // The last control point stays.
        if (_currentDot < points && points > 1) {
            clone.GetBezier()->DeleteNode(_currentDot);
        }
        // Rebuilds the clone from the remaining points before prv_Apply reads its dot count back
        // into the panel.
        clone.Rebuild();
    });
}
