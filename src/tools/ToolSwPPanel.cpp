/*
 * Lets the user choose where a switch ends and by how many places it rotates, then carries it out.
 * The start is the current set and subset; the end is kept in _untilSet and _untilSubset and
 * mirrored in the timeline's tool range. The arrow handlers move the end, write it to that range
 * and ask the timeline to validate it, which may call UpdateToolDisplay back before returning.
 * _displayUpdates counts those refreshes, so a caller refreshes the panel itself when none came.
 * OnPerformSwitch records an undo step and hands the rotation to the performer list.
 */
#include "tools/ToolSwPPanel.h"

#include "view/FrameAccess.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/SetCountPosition.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "undo/UASwitchPerformers.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

// The rotation spin has no entry here: its value is read when the switch button is pressed.
wxBEGIN_EVENT_TABLE(ToolSwPPanel, ToolPanel)
    EVT_BUTTON(ToolSwPPanel::ID_PERFORM_SWITCH, ToolSwPPanel::OnPerformSwitch)
    EVT_BUTTON(ToolSwPPanel::ID_NEXT_SUBSET, ToolSwPPanel::OnNextSubset)
    EVT_BUTTON(ToolSwPPanel::ID_PREVIOUS_SUBSET, ToolSwPPanel::OnPreviousSubset)
wxEND_EVENT_TABLE()

ToolSwPPanel::ToolSwPPanel(wxWindow* parent)
    : ToolPanel(parent, true),
      _sets(DrillSetListSingleton::GetInstance()),
      _performers(PerformerListSingleton::GetInstance()) {
    // The stretch begins empty: the until position is the current one, so start and end coincide
    // until an arrow or the timeline moves the end.
    _untilSet = _sets->GetCurrentSet(&_untilSubset);
    // The timeline shows the stretch as the tool range; its start follows the current set.
    if (SetCountRange* range = prv_ToolRange()) {
        range->SetStartLocked(true);
        range->SetStart(SetCountPosition(_untilSet, _untilSubset, 0));
        range->SetEnd(SetCountPosition(_untilSet, _untilSubset, 0));
        // A range from prv_ToolRange proves that both the frame and its timeline exist, so neither
        // is tested again.
        PanelTimeline* timeline = FrameAccess::Get()->GetPanelTimeline();
        timeline->CalculateSetAndCount();
        timeline->UpdatePlaybackRange();
    }

    CreateSection0(_("Global Properties"));
    wxSizer* section = GetSectionSizer(0);
    const auto heading = [this, section](const wxString& text) {
        section->Add(new myStaticText(this, wxID_ANY, text), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    };
    heading(_("Swap Selection"));
    heading(_("From:"));
    // The label text is a placeholder. The constructor does not fill the display, so the panel's
    // creator has to call UpdateToolDisplay.
    _from = new myStaticText(this, wxID_ANY, _("Set: x  Subet: y"), wxDefaultPosition, wxSize(145, -1),
                             wxALIGN_CENTRE);
    section->Add(_from, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 5);
    heading(_("Until:"));
    _until = new myStaticText(this, wxID_ANY, _("Set: x  Subet: y"), wxDefaultPosition, wxSize(145, -1),
                              wxALIGN_CENTRE);
    section->Add(_until, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 5);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _previous = new myPropertiesButtonHalf(this, ID_PREVIOUS_SUBSET, "<-");
    _next = new myPropertiesButtonHalf(this, ID_NEXT_SUBSET, "->");
    arrows->Add(_previous, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    arrows->Add(_next, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    section->Add(arrows, 0, wxEXPAND | wxALL, 5);
    heading(_("Rotate By:"));
    // The upper limit of 1000 is provisional; UpdateToolDisplay narrows it to fit the selection.
    _rotation = new mySpinCtrl(this, ID_ROTATION, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS,
                               1, 1000, 1, "mySpinCtrl");
    section->Add(_rotation, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 5);
    _performSwitch = new myPropertiesButton(this, ID_PERFORM_SWITCH, _("Perform Switch"));
    section->Add(_performSwitch, 0, wxALIGN_CENTRE_HORIZONTAL);
    AddSectionsToSizer();
}

ToolSwPPanel::~ToolSwPPanel() {
    // Gives back the start lock taken in the constructor, if the timeline is still there.
    if (SetCountRange* range = prv_ToolRange()) {
        range->SetStartLocked(false);
    }
}

SetCountRange* ToolSwPPanel::prv_ToolRange() const {
    FrameAccess* frame = FrameAccess::Get();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

wxString ToolSwPPanel::prv_PositionLabel(int set, int subset) const {
    wxString label = _("Set ") + _sets->GetSetSubsetLabel(set, 0);
    if (subset > 0) {
        label += _sets->GetSubsetLabel(set, subset, true);
    }
    return label;
}

void ToolSwPPanel::UpdateToolDisplay() {
    // Counted before anything else, so that prv_ValidateRange also notices a refresh that returns
    // early.
    ++_displayUpdates;
    {
        // The inner block ends the freeze before Refresh and Update below, so they repaint a
        // thawed window.
        wxWindowUpdateLocker freeze(this);
        int subset = 0;
        const int set = _sets->GetCurrentSet(&subset);
        if (SetCountRange* range = prv_ToolRange()) {
            const SetCountPosition from(set, subset, _sets->GetSubsetStartCount(set, subset, 0));
            // After the current set changes, the start is moved and validation may re-enter this
            // method. The inner run then normally finds the start equal, takes the other branch
            // and fills the controls, so the outer run can stop.
            if (!(range->GetStart() == from)) {
                range->SetStart(from);
                // The timeline refreshes this panel once the range is valid.
                if (prv_ValidateRange()) {
                    return;
                }
            } else {
                // An end moved on the timeline becomes the until position.
                _untilSet = range->GetEnd().set;
                _untilSubset = range->GetEnd().subset;
            }
        }
        // The until subset may have been deleted meanwhile; the stretch then shrinks back to the
        // current position.
        if (!_sets->SubsetExists(_untilSet, _untilSubset)) {
            _untilSet = set;
            _untilSubset = subset;
        }
        _from->SetLabel(prv_PositionLabel(set, subset));
        _until->SetLabel(prv_PositionLabel(_untilSet, _untilSubset));
        const PerformerGroup* selection = _performers->GetSelection(false);
        const int count = selection != nullptr ? selection->GetCount() : 0;
        const bool enable = count > 1;
        // With n performers only 1 to n - 1 places make a difference, since n places bring
        // everyone home: four selected allow 1 to 3. Below two performers the range collapses to 1
        // and the controls are disabled.
        _rotation->SetRange(1, enable ? count - 1 : 1);
        _rotation->Enable(enable);
        _performSwitch->Enable(enable);
    }
    Refresh(false);
    Update();
}

void ToolSwPPanel::prv_SetRangeEnd() {
    if (SetCountRange* range = prv_ToolRange()) {
        range->SetEnd(SetCountPosition(_untilSet, _untilSubset, 0));
    }
}

bool ToolSwPPanel::prv_ValidateRange() {
    FrameAccess* frame = FrameAccess::Get();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    if (timeline == nullptr) {
        return false;
    }
    // Compared for inequality, not for a step of one, because a refresh can itself trigger
    // another.
    const int before = _displayUpdates;
    timeline->ValidateSelectedRange();
    // The timeline reaches only the active tool's panel; this one may not be it yet.
    return _displayUpdates != before;
}

void ToolSwPPanel::OnNextSubset(wxCommandEvent&) {
    _sets->GetNextSubset(_untilSet, _untilSubset, &_untilSet, &_untilSubset);
    // The end has to be written before any refresh: with an unchanged start, UpdateToolDisplay
    // reads the until position back from the range and would otherwise drop this step.
    prv_SetRangeEnd();
    if (!prv_ValidateRange()) {
        UpdateToolDisplay();
    }
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

void ToolSwPPanel::OnPreviousSubset(wxCommandEvent&) {
    _sets->GetPreviousSubset(_untilSet, _untilSubset, &_untilSet, &_untilSubset);
    prv_SetRangeEnd();
    if (!prv_ValidateRange()) {
        UpdateToolDisplay();
    }
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

void ToolSwPPanel::OnPerformSwitch(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    // Checked again here because the selection or the sets may have changed since the last
    // refresh. At least two performers also keep the upper bound of the clamp below from falling
    // under its lower bound.
    if (selection == nullptr || selection->GetCount() < 2 || !_sets->SubsetExists(_untilSet, _untilSubset)) {
        return;
    }
    // The spin control keeps its value when the selection shrinks: bring it into range.
    const int rotation = std::clamp(_rotation->GetValue(), 1, selection->GetCount() - 1);
    _rotation->SetValue(rotation);
    UndoSingleton* undo = UndoSingleton::Instance();
    // The step is added before the switch is tried, so it is the newest one if a refusal has to
    // discard it.
    undo->AddAction(new UASwitchPerformers(_sets->GetCurrentPosition(), SetCountPosition(_untilSet, _untilSubset, 0),
                                           selection, rotation));
    if (!_performers->SwitchPerformers(selection, rotation, _untilSet, _untilSubset)) {
        // Refused before anything changed: no step to undo either.
        undo->DiscardNewestUndo();
        return;
    }
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}
