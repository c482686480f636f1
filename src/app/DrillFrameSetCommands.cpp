// The Drill menu and the timeline's set buttons: moving between sets, adding,
// inserting, deleting and converting sets and subsets, each with its undo record.
#include "app/DrillFrame.h"

#include "app/FrameUtilities.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "sets/SetCommands.h"
#include "undo/SetEdits.h"
#include "view/CommandIds.h"
#include "view/PromptOver.h"

#include <wx/log.h>
#include <wx/utils.h>

// Direct calls from code, such as this one, InsertSubset and DeleteSet, go to SetCommands with the
// caller's own arguments. The menu handlers further down go to SetEdits instead, which works from
// the current position or selection, and then bring the main panel up to date where needed.
void DrillFrame::AddSet() {
    wxLogStatus("DrillFrame::AddSet");
    SetCommands::AddSet();
}

bool DrillFrame::InsertSubset(int set, int subset, int count) { return SetCommands::InsertSubset(set, subset, count); }

// Steps by subset rather than by whole set and lands on count 0 of the target. The count within
// the current subset plays no part in the lookup.
void DrillFrame::OnNextSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    // The targets start as the current place, so if the lookup leaves them untouched the position
    // stays in the same subset.
    int nextSet = set;
    int nextSubset = subset;
    _sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
    _sets->SetCurrentSetAndSubset(nextSet, nextSubset, 0);
    if (_panelTimeline != nullptr) {
        // The position has to be set first, as it is the new cursor place that must be scrolled
        // into view.
        _panelTimeline->KeepCursorVisible();
    }
    RefreshViews();
}

// The mirror of OnNextSet, with the same fallback to the current set and subset.
void DrillFrame::OnPreviousSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    int previousSet = set;
    int previousSubset = subset;
    _sets->GetPreviousSubset(set, subset, &previousSet, &previousSubset);
    _sets->SetCurrentSetAndSubset(previousSet, previousSubset, 0);
    if (_panelTimeline != nullptr) {
        _panelTimeline->KeepCursorVisible();
    }
    RefreshViews();
}

void DrillFrame::OnFirstSet(wxCommandEvent&) {
    // Sets are numbered from 1, which is also why the number of sets serves as the last set's
    // number in OnLastSet.
    _sets->SetCurrentSetAndCount(1, 0);
    RefreshViews();
}

void DrillFrame::OnLastSet(wxCommandEvent&) {
    _sets->SetCurrentSetAndCount(_sets->GetNumberOfSets(), 0);
    RefreshViews();
}

void DrillFrame::OnAddSet(wxCommandEvent&) {
    // The edit stands first in the condition so that it runs even without a main panel; the panel
    // is only needed for the repaint.
    if (SetEdits::AddSetAtCurrentPosition() && _panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnInsertSubset(wxCommandEvent&) {
    if (SetEdits::InsertSubsetAtCurrentCount()) {
        if (_panelMain != nullptr) {
            _panelMain->UpdateView();
        }
        return;
    }
    // The command is always enabled: a refusal says why, or the click seems lost.
    const bool atSetStart = _sets == nullptr || _sets->GetCurrentCount() == 0;
    PromptOver(this)->ShowMessage(
        atSetStart ? _("A subset cannot start at the first count of a set: move to a later count of the set, "
                       "then insert the subset.")
                   : _("No subset can be inserted here: a subset already starts at this count, or it is the last "
                       "count of the set."),
        _("Insert Subset"), wxOK | wxCENTRE);
}

void DrillFrame::OnDeleteSet(wxCommandEvent&) {
    // A tool that is editing the canvas blocks the deletion, because the set it works on could
    // vanish under it. OnPrependSet has the same guard.
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        wxLogDebug("DrillFrame::OnDeleteSet: Not deleting, functionality restriction in effect");
        return;
    }
    // At least one set must remain: with two sets one may go, with one the command does nothing.
    if (_sets->GetNumberOfSets() < 2) {
        wxLogDebug("DrillFrame::OnDeleteSet: Too few sets to delete");
        return;
    }
    wxBusyCursor busy;
    if (SetEdits::DeleteCurrentSet() && _panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

// The view is updated only when the deletion succeeded and the position was to be kept. A caller
// passing false for keepPosition gets no repaint from here.
void DrillFrame::DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) {
    if (SetCommands::DeleteSet(set, subset, adjustTimeline, keepPosition) && keepPosition && _panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnConvertSetToSubset(wxCommandEvent&) { SetEdits::ConvertPreviousSetToSubset(); }

void DrillFrame::OnConvertSubsetToSet(wxCommandEvent&) { SetEdits::ConvertCurrentSubsetToSet(); }

void DrillFrame::OnRemoveSelectedFromSubset(wxCommandEvent&) { SetEdits::RemoveSelectionFromSubset(); }

void DrillFrame::OnCropSelectedFromSubset(wxCommandEvent&) { SetEdits::CropSelectionFromSubset(); }

void DrillFrame::OnPrependSet(wxCommandEvent&) {
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        return;
    }
    SetEdits::PrependSet();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

// Decides which set commands are available at the current place. These rules mirror the position
// each edit works on, so a change to an edit's conditions belongs here as well.
void DrillFrame::OnUpdateSetCommands(wxUpdateUIEvent& event) {
    // Before the main panel's first set exists (the timeline's buttons ask early),
    // asking the empty list would make a set of its own.
    if (_sets == nullptr || _sets->GetNumberOfSets() == 0) {
        event.Enable(false);
        return;
    }
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    const int countInSubset = _sets->GetCountInCurrentSubset();
    const int sets = _sets->GetNumberOfSets();
    PerformerGroup* selection = _performers->GetSelection(false);
    switch (event.GetId()) {
        case cdz::kCmdNextSet:
            // The last set has nothing after it, so the command is off there.
            EnableUpdateUI(event, set != sets);
            break;
        case cdz::kCmdPreviousSet:
            // Only the very start, set 1 with subset 0, has nothing before it; from subset 1 of
            // set 1 the command can still go back.
            EnableUpdateUI(event, !(set == 1 && subset == 0));
            break;
        // Said outright: the early ask above leaves the timeline's buttons disabled otherwise.
        case cdz::kCmdAddSet:
        case cdz::kCmdDeleteSet:
        case cdz::kCmdInsertSubset:
            EnableUpdateUI(event, true);
            break;
        case cdz::kCmdConvertSetToSubset:
            // The place must be the first count of a set that is neither the first nor the last.
            // With 5 sets that allows sets 2 to 4; with 2 sets it is never enabled.
            EnableUpdateUI(event, set > 1 && set != sets && subset == 0 && countInSubset == 0);
            break;
        case cdz::kCmdConvertSubsetToSet:
            // Subset 0 is the set's own beginning, so only a higher subset, at its first count,
            // can become a set.
            EnableUpdateUI(event, subset > 0 && countInSubset == 0);
            break;
        case cdz::kCmdRemoveSelectedFromSubset:
        case cdz::kCmdCropSelectedFromSubset:
            // GetSelection may give null, which means there are no performers to remove or crop;
            // the place must also be the first count of a real subset.
            EnableUpdateUI(event, selection != nullptr && subset > 0 && countInSubset == 0);
            break;
        default:
            break;
    }
}
