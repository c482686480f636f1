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
#include "timeline/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "sets/SetCommands.h"
#include "undo/UAConvertSetToSubset.h"
#include "undo/UACreateSubset.h"
#include "undo/UADeleteSet.h"
#include "undo/UAInsertSetAtCount.h"
#include "undo/UAPrependSet.h"
#include "undo/UARemoveFromSubset.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>
#include <wx/utils.h>

void DrillFrame::AddSet() {
    wxLogStatus("DrillFrame::AddSet");
    SetCommands::AddSet();
}

bool DrillFrame::InsertSubset(int set, int subset, int count) { return SetCommands::InsertSubset(set, subset, count); }

void DrillFrame::OnNextSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    int nextSet = set;
    int nextSubset = subset;
    _sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
    _sets->SetCurrentSetAndSubset(nextSet, nextSubset, 0);
    if (_panelTimeline != nullptr) {
        _panelTimeline->KeepCursorVisible();
    }
    RefreshViews();
}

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
    _sets->SetCurrentSetAndCount(1, 0);
    RefreshViews();
}

void DrillFrame::OnLastSet(wxCommandEvent&) {
    _sets->SetCurrentSetAndCount(_sets->GetNumberOfSets(), 0);
    RefreshViews();
}

void DrillFrame::OnAddSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    const int count = _sets->GetCurrentCount();
    wxLogStatus("DrillFrame::OnAddSet current set=%i, subset=%i, count=%i", set, subset, count);
    if (count == 0) {
        const int added = set == _sets->GetNumberOfSets() ? set + 1 : set;
        UndoSingleton::Instance()->AddAction(new UADeleteSet(added, -1, 0, true, false));
        AddSet();
    } else {
        auto record = std::make_unique<UAInsertSetAtCount>(set, subset, count, true);
        if (!InsertSubset(set, subset, count)) {
            return;
        }
        record->CreateConversion();
        UndoSingleton::Instance()->AddAction(std::move(record));
        _sets->ConvertSubsetToSet(-1, -1);
    }
    _sets->SetCurrentSetAndCount(set + 1, 0);
    _sets->RefreshTimeline();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnInsertSubset(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    const int count = _sets->GetCurrentCount();
    if (count == 0) {
        return;
    }
    auto record = std::make_unique<UACreateSubset>(set, subset + 1, count, true);
    if (!InsertSubset(set, subset, count)) {
        return;
    }
    UndoSingleton::Instance()->AddAction(std::move(record));
    _sets->RefreshTimeline();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnDeleteSet(wxCommandEvent&) {
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        wxLogDebug("DrillFrame::OnDeleteSet: Not deleting, functionality restriction in effect");
        return;
    }
    if (_sets->GetNumberOfSets() < 2) {
        wxLogDebug("DrillFrame::OnDeleteSet: Too few sets to delete");
        return;
    }
    wxBusyCursor busy;
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    if (subset == 0) {
        const long time = _panelTimeline != nullptr ? _panelTimeline->GetTimeAtSetAndCount(set, 1) : 0;
        UndoSingleton::Instance()->AddAction(
            new UADeleteSet(set, _sets->GetCountsForSet(set), static_cast<int>(time), false, true));
    } else {
        UndoSingleton::Instance()->AddAction(new UACreateSubset(set, subset, _sets->GetCurrentCount(), false));
    }
    DeleteSet(set, subset, true, true);
}

void DrillFrame::DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) {
    if (SetCommands::DeleteSet(set, subset, adjustTimeline, keepPosition) && keepPosition && _panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnConvertSetToSubset(wxCommandEvent&) {
    const int previous = _sets->GetCurrentSet() - 1;
    wxLogStatus("DrillFrame::OnConvertSetToSubset(set=%i)", previous);
    const int subsets = previous >= 1 ? _sets->GetDrillSetAt(previous)->GetSubsetCount() : 0;
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(previous, subsets, true, false, nullptr));
    _sets->ConvertSetToSubset(-1, false);
}

void DrillFrame::OnConvertSubsetToSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    wxLogStatus("DrillFrame::OnConvertSubsetToSet(set=%i, subset=%i)", set, subset);
    const Subset* current = _sets->GetSubset(set, subset);
    const bool halt = current != nullptr && current->IsHalt();
    PerformerGroup* group = _performers->CreateAllPerformersGroup(set, subset);
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(set + 1, 0, false, halt, group));
    _sets->ConvertSubsetToSet(-1, -1);
}

void DrillFrame::OnRemoveSelectedFromSubset(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    if (selection == nullptr) {
        wxLogWarning("DrillFrame::OnRemoveSelectedFromSubset selection is empty.");
        return;
    }
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    UndoSingleton::Instance()->AddAction(new UARemoveFromSubset(set, subset, selection, true));
    _performers->RemoveGroupFromSubset(selection, -1, -1);
}

void DrillFrame::OnCropSelectedFromSubset(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    if (selection == nullptr) {
        wxLogWarning("DrillFrame::OnCropSelectedFromSubset selection does not exist");
        return;
    }
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    UndoSingleton::Instance()->AddAction(new UARemoveFromSubset(set, subset, selection, true));
    _performers->CropGroupFromSubset(selection, set, subset);
}

void DrillFrame::OnPrependSet(wxCommandEvent&) {
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        return;
    }
    UndoSingleton::Instance()->AddAction(new UAPrependSet);
    _sets->SetCurrentSetAndCount(1, 0);
    if (_panelTimeline != nullptr) {
        _panelTimeline->PrependSetTime();
    }
    _sets->PrependSet();
    _sets->RefreshTimeline();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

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
        case 100:
            EnableUpdateUI(event, set != sets);
            break;
        case 101:
            EnableUpdateUI(event, !(set == 1 && subset == 0));
            break;
        case 302:
            EnableUpdateUI(event, set > 1 && set != sets && subset == 0 && countInSubset == 0);
            break;
        case 303:
            EnableUpdateUI(event, subset > 0 && countInSubset == 0);
            break;
        case 315:
        case 316:
            EnableUpdateUI(event, selection != nullptr && subset > 0 && countInSubset == 0);
            break;
        default:
            break;
    }
}
