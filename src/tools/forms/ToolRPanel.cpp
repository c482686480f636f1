/*
 * Chooses another subset as a target and gives the selected performers their picture of it in the
 * current subset. The target is kept twice, in _revertSet and _revertSubset and as the start of
 * the timeline's range. The arrows write the members and then the range, while UpdateToolDisplay
 * copies the range back, so the range wins whenever there is a timeline. The range's end stays
 * locked while the panel exists and follows the current subset. A revert goes onto the undo list
 * first, then changes the performers, then asks the link to leave the tool.
 */
#include "tools/forms/ToolRPanel.h"

#include "view/FrameAccess.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "sets/SetCountRange.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "undo/UARevert.h"
#include "undo/UndoSingleton.h"
#include "foundation/Ids.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

wxBEGIN_EVENT_TABLE(ToolRPanel, ToolPanel)
    EVT_BUTTON(ToolRPanel::ID_PERFORM, ToolRPanel::OnButtonRevertOk)
    EVT_BUTTON(ToolRPanel::ID_PREVIOUS, ToolRPanel::OnButtonPreviousSubset)
    EVT_BUTTON(ToolRPanel::ID_NEXT, ToolRPanel::OnButtonNextSubset)
wxEND_EVENT_TABLE()

ToolRPanel::ToolRPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {
    _drillSetList = DrillSetListSingleton::GetInstance();
    _performerList = PerformerListSingleton::GetInstance();
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    // The target starts as the current subset, so it is valid even if GetPreviousSubset leaves it
    // untouched; the perform button is then disabled.
    _revertSet = set;
    _revertSubset = subset;
    _drillSetList->GetPreviousSubset(set, subset, &_revertSet, &_revertSubset);
    if (SetCountRange* range = prv_Range()) {
        range->SetEndLocked(true);
        range->SetEnd(SetCountPosition(set, subset, _drillSetList->GetSubsetStartCount(set, subset, 0)));
        prv_SetTargetStart();
    }
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->CalculateSetAndCount();
        timeline->UpdatePlaybackRange();
    }

    CreateSection0(_("Global Properties"));
    wxBoxSizer* section = GetSectionSizer(0);
    _captionText = new myStaticText(this, wxID_ANY, _("Revert Selection to:"));
    section->Add(_captionText, 0, wxALL, 5);
    // The fixed width and wxST_NO_AUTORESIZE keep the centred text from changing the layout as
    // labels of different length come and go.
    _targetText = new myStaticText(this, wxID_ANY, _("Set: x  Subet: y"), wxDefaultPosition, wxSize(145, -1),
                                   wxALIGN_CENTER_HORIZONTAL | wxST_NO_AUTORESIZE);
    section->Add(_targetText, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _previousButton = new myPropertiesButtonHalf(this, ID_PREVIOUS, _("<-"));
    _nextButton = new myPropertiesButtonHalf(this, ID_NEXT, _("->"));
    arrows->Add(_previousButton);
    arrows->Add(_nextButton);
    section->Add(arrows, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _typeText = new myStaticText(this, wxID_ANY, _("Revert Type:"));
    section->Add(_typeText, 0, wxALL, 5);
    // wxRB_GROUP opens the group and the next button joins it, so choosing one clears the other.
    _skipOverRadio = new mySkinRadioButton(this, ID_SKIP_OVER, _("Skip Over"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _stepThroughRadio = new mySkinRadioButton(this, ID_STEP_THROUGH, _("Step Through"), wxDefaultPosition, wxDefaultSize, 0);
    _stepThroughRadio->SetValue(true);
    section->Add(_skipOverRadio, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    section->Add(_stepThroughRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    _performButton = new myPropertiesButton(this, ID_PERFORM, _("Perform Revert"));
    section->Add(_performButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    AddSectionsToSizer();
    Layout();
    // Must come after the controls are created, because it uses the perform button and the target
    // text without null checks.
    UpdateToolDisplay();
}

ToolRPanel::~ToolRPanel() {
    // The range belongs to the timeline and outlives the panel, so the lock has to be taken off
    // here.
    if (SetCountRange* range = prv_Range()) {
        range->SetEndLocked(false);
    }
}

// Looks the timeline up on each call and does not store it; the pointer is good only as long as
// that timeline exists.
SetCountRange* ToolRPanel::prv_Range() const {
    PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline();
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

void ToolRPanel::prv_SetTargetStart() {
    if (SetCountRange* range = prv_Range()) {
        range->SetStart(SetCountPosition(_revertSet, _revertSubset,
                                         _drillSetList->GetSubsetStartCount(_revertSet, _revertSubset, 0)));
    }
}

void ToolRPanel::prv_ValidateRange() {
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->ValidateSelectedRange();
    }
}

void ToolRPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker lock(this);
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    const SetCountPosition current(set, subset, _drillSetList->GetSubsetStartCount(set, subset, 0));
    if (SetCountRange* range = prv_Range()) {
        if (!(range->GetEnd() == current)) {
            // The user went to another subset: the range's end follows it.
            range->SetEnd(current);
            // This pass ends without touching the target, label or button; they are refreshed by a
            // later call that finds the end already in place.
            prv_ValidateRange();
            return;
        }
        // A start that was changed outside the arrow handlers becomes the target here.
        _revertSet = range->GetStart().set;
        _revertSubset = range->GetStart().subset;
    }
    const SetCountPosition target(_revertSet, _revertSubset,
                                  _drillSetList->GetSubsetStartCount(_revertSet, _revertSubset, 0));
    // Needs a selection and a target other than the current subset: with set 4, subset 0 current,
    // a target of set 3 enables the button and set 4, subset 0 disables it.
    _performButton->Enable(_performerList->GetSelection(false) != nullptr && !(target == current));
    wxString label = _("Set ") + _drillSetList->GetSetSubsetLabel(_revertSet, 0);
    // Subset 0 is named by the set's label alone; for set 5, subset 2 the subset's label is added
    // behind it.
    if (_revertSubset > 0) {
        label += _drillSetList->GetSubsetLabel(_revertSet, _revertSubset, true);
    }
    _targetText->SetLabel(label);
}

void ToolRPanel::OnButtonPreviousSubset(wxCommandEvent&) {
    // The members are both input and output, so each click steps on from the last target and not
    // from the current subset.
    _drillSetList->GetPreviousSubset(_revertSet, _revertSubset, &_revertSet, &_revertSubset);
    prv_SetTargetStart();
    prv_ValidateRange();
    FrameAccess::RefreshFrameViews();
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->UpdatePlaybackRange();
    }
    UpdateToolDisplay();
}

void ToolRPanel::OnButtonNextSubset(wxCommandEvent&) {
    _drillSetList->GetNextSubset(_revertSet, _revertSubset, &_revertSet, &_revertSubset);
    prv_SetTargetStart();
    prv_ValidateRange();
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolRPanel::OnButtonRevertOk(wxCommandEvent&) {
    wxBusyCursor busy;
    const SetCountPosition target(_revertSet, _revertSubset,
                                  _drillSetList->GetSubsetStartCount(_revertSet, _revertSubset, 0));
    const SetCountPosition current = _drillSetList->GetCurrentPosition();
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    // The current position may lie inside the subset while the target is at its start. Target (4,
    // 0, count 0) and current (4, 0, count 3) differ as positions but name the same subset, so the
    // second test is needed to stop the revert.
    if (target == current || (target.set == set && target.subset == subset)) {
        wxLogDebug("ToolRPanel::OnButtonRevertOk: Begin and end set are the same, not reverting");
        return;
    }
    const bool step = _stepThroughRadio->GetValue();
    // The action is built before RevertSelectionTo runs, while the performers still have their old
    // positions.
    UndoSingleton::Instance()->AddAction(new UARevert(target, current, _performerList->GetSelection(true), step));
    _performerList->RevertSelectionTo(_revertSet, _revertSubset, step);
    FrameAccess::RefreshFrameViews();
    if (_link != nullptr) {
        _link->LeaveTool();
    }
}
