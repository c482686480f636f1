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
#include "undo/UndoAction.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

// The record of a set command (stand-in until the set and subset undo actions exist:
// it holds the action's name, so the stack and the saved mark already follow the edit).
UndoAction* MakeSetRecord(const char* name) { return new UndoAction(name); }

}  // namespace

void DrillFrame::AddSet() {
    wxLogStatus("DrillFrame::AddSet");
    _sets->AddNewSet(8, -1, true, false);
}

bool DrillFrame::InsertSubset(int set, int subset, int count) {
    (void)subset;
    DrillSet* drillSet = _sets->GetDrillSetAt(set);
    if (drillSet == nullptr || drillSet->IsSubsetStart(count)) {
        return false;
    }
    const int added = _sets->SplitSubsetAt(set, count);
    if (added <= 0) {
        return false;
    }
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        performer->ShiftSubsets(set, added, 1);
        performer->AddSubset(set, added, count);
    }
    _sets->AdjustDrillFormNamesFrom(set);
    return true;
}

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
        UndoSingleton::Instance()->AddAction(MakeSetRecord("UADeleteSet"));
        AddSet();
    } else {
        std::unique_ptr<UndoAction> record(MakeSetRecord("UAInsertSetAtCount"));
        if (!InsertSubset(set, subset, count)) {
            return;
        }
        UndoSingleton::Instance()->AddAction(record.release());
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
    std::unique_ptr<UndoAction> record(MakeSetRecord("UACreateSubset"));
    if (!InsertSubset(set, subset, count)) {
        return;
    }
    UndoSingleton::Instance()->AddAction(record.release());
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
    UndoSingleton::Instance()->AddAction(MakeSetRecord(subset == 0 ? "UADeleteSet" : "UACreateSubset"));
    DeleteSet(set, subset, true, true);
}

void DrillFrame::DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) {
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        return;
    }
    if (_tools != nullptr && _tools->GetCurrentToolId() != cdz::kToolShowManager && !_tools->SetTool(0)) {
        wxLogWarning("DrillFrame::DeleteSet tool of type '%i' will not close.", _tools->GetCurrentToolId());
        return;
    }
    if (subset > 0) {
        _performers->DeleteSubsetForAll(set, subset);
        _sets->DeleteSubset(set, subset);
    } else {
        const int counts = _sets->GetCountsForSet(set);
        _performers->DeleteSet(set);
        _sets->DeleteSet(set);
        if (adjustTimeline) {
            if (_panelTimeline != nullptr) {
                _panelTimeline->DeleteSetTime(set);
            }
            if (set > 1) {
                _sets->SetCountsForSet(set - 1, _sets->GetCountsForSet(set - 1) + counts);
            }
            if (set < _sets->GetNumberOfSets()) {
                _sets->SetCountsForSet(set, _sets->GetCountsForSet(set));
            }
        }
    }
    _sets->RefreshTimeline();
    if (keepPosition) {
        _sets->SetCurrentSetAndCount(set, _sets->GetCurrentCount());
        if (_panelMain != nullptr) {
            _panelMain->UpdateView();
        }
    }
}

void DrillFrame::OnConvertSetToSubset(wxCommandEvent&) {
    const int previous = _sets->GetCurrentSet() - 1;
    wxLogStatus("DrillFrame::OnConvertSetToSubset(set=%i)", previous);
    UndoSingleton::Instance()->AddAction(MakeSetRecord("UAConvertSetToSubset"));
    _sets->ConvertSetToSubset(-1, false);
}

void DrillFrame::OnConvertSubsetToSet(wxCommandEvent&) {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    wxLogStatus("DrillFrame::OnConvertSubsetToSet(set=%i, subset=%i)", set, subset);
    UndoSingleton::Instance()->AddAction(MakeSetRecord("UAConvertSetToSubset"));
    _sets->ConvertSubsetToSet(-1, -1);
}

void DrillFrame::OnRemoveSelectedFromSubset(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    if (selection == nullptr) {
        wxLogWarning("DrillFrame::OnRemoveSelectedFromSubset selection is empty.");
        return;
    }
    UndoSingleton::Instance()->AddAction(MakeSetRecord("UARemoveFromSubset"));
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
    UndoSingleton::Instance()->AddAction(MakeSetRecord("UARemoveFromSubset"));
    _performers->CropGroupFromSubset(selection, set, subset);
}

void DrillFrame::OnPrependSet(wxCommandEvent&) {
    if (_tools != nullptr && _tools->IsToolEditingCanvas()) {
        return;
    }
    UndoSingleton::Instance()->AddAction(MakeSetRecord("UAPrependSet"));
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
