/*
 * Runs the set commands' edits on the drill and gives the undo stack a matching action. Apart from
 * prepending, the edits first read the current position, and the action is built before the drill
 * changes, since it describes the earlier state. Where a split can be refused, the action stays in
 * a local pointer and joins the stack only after the split succeeds. The state lives in the
 * singletons, so the position they hold decides what an edit touches.
 */
#include "undo/SetEdits.h"

#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/DrillTimeline.h"
#include "foundation/Ids.h"
#include "sets/SetCommands.h"
#include "sets/Subset.h"
#include "undo/UAConvertSetToSubset.h"
#include "undo/UACreateSubset.h"
#include "undo/UADeleteSet.h"
#include "undo/UAInsertSetAtCount.h"
#include "undo/UAPrependSet.h"
#include "undo/UARemoveFromSubset.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>

#include <memory>

bool SetEdits::AddSetAtCurrentPosition() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    wxLogStatus("SetEdits::AddSetAtCurrentPosition current set=%i, subset=%i, count=%i", set, subset, count);
    if (count == 0) {
        // In a drill of 8 sets the action names set 9 when the current set is 8, but set 3 when it
        // is 3.
        const int added = set == sets->GetNumberOfSets() ? set + 1 : set;
        UndoSingleton::Instance()->AddAction(new UADeleteSet(added, -1, 0, true, false));
        SetCommands::AddSet();
    } else {
        auto record = std::make_unique<UAInsertSetAtCount>(set, subset, count, true);
        // On refusal the early return frees the action, so the undo stack gains no step for an
        // edit that did not happen.
        if (!SetCommands::InsertSubset(set, subset, count)) {
            return false;
        }
        // Called between the split and the conversion, while the later part is still a subset.
        record->CreateConversion();
        UndoSingleton::Instance()->AddAction(std::move(record));
        sets->ConvertSubsetToSet(cdz::kCurrentSet, cdz::kCurrentSubset);
    }
    sets->SetCurrentSetAndCount(set + 1, 0);
    sets->RefreshTimeline();
    return true;
}

bool SetEdits::InsertSubsetAtCurrentCount() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    if (count == 0) {
        return false;
    }
    // The later part follows the current subset: splitting subset 1 records subset 2.
    auto record = std::make_unique<UACreateSubset>(set, subset + 1, count, true);
    if (!SetCommands::InsertSubset(set, subset, count)) {
        return false;
    }
    UndoSingleton::Instance()->AddAction(std::move(record));
    sets->RefreshTimeline();
    return true;
}

bool SetEdits::DeleteCurrentSet() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // This holds for subsets too: in a drill of one set, a subset is not deleted here either.
    if (sets->GetNumberOfSets() < 2) {
        return false;
    }
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    if (subset == 0) {
        const DrillTimeline* timeline = sets->GetTimeline();
        // The start time is read while the set still exists; without a timeline it is recorded as
        // 0.
        const long time = timeline != nullptr ? timeline->GetTimeAtSetAndCount(set, 0) : 0;
        UndoSingleton::Instance()->AddAction(
            new UADeleteSet(set, sets->GetCountsForSet(set), static_cast<int>(time), false, true));
    } else {
        // Same action as for inserting a subset, with the last argument false instead of true.
        UndoSingleton::Instance()->AddAction(new UACreateSubset(set, subset, sets->GetCurrentCount(), false));
    }
    return SetCommands::DeleteSet(set, subset, true, true);
}

void SetEdits::ConvertPreviousSetToSubset() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int previous = sets->GetCurrentSet() - 1;
    wxLogStatus("SetEdits::ConvertPreviousSetToSubset(set=%i)", previous);
    // With set 1 current, previous is 0, and the test avoids asking for a set numbered 0.
    const int subsets = previous >= 1 ? sets->GetDrillSetAt(previous)->GetSubsetCount() : 0;
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(previous, subsets, true, false, nullptr));
    sets->ConvertSetToSubset(-1, false);
}

void SetEdits::ConvertCurrentSubsetToSet() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    wxLogStatus("SetEdits::ConvertCurrentSubsetToSet(set=%i, subset=%i)", set, subset);
    const Subset* current = sets->GetSubset(set, subset);
    // Read before the conversion; a missing subset counts as no halt.
    const bool halt = current != nullptr && current->IsHalt();
    PerformerGroup* group = PerformerListSingleton::GetInstance()->CreateAllPerformersGroup(set, subset);
    // Converting a subset of set 4 is recorded under set 5, subset 0.
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(set + 1, 0, false, halt, group));
    sets->ConvertSubsetToSet(cdz::kCurrentSet, cdz::kCurrentSubset);
}

void SetEdits::PrependSet() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    UndoSingleton::Instance()->AddAction(new UAPrependSet);
    // The position goes to set 1, count 0 before the timeline and the set list gain their new
    // start.
    sets->SetCurrentSetAndCount(1, 0);
    if (DrillTimeline* timeline = sets->GetTimeline()) {
        timeline->PrependSetTime();
    }
    sets->PrependSet();
    sets->RefreshTimeline();
}

bool SetEdits::RemoveSelectionFromSubset() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    PerformerGroup* selection = performers->GetSelection(false);
    // Leaves before an action is added, so an absent selection adds no undo step.
    if (selection == nullptr) {
        wxLogWarning("SetEdits::RemoveSelectionFromSubset selection is empty.");
        return false;
    }
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    UndoSingleton::Instance()->AddAction(new UARemoveFromSubset(set, subset, selection, true));
    performers->RemoveGroupFromSubset(selection, cdz::kCurrentSet, cdz::kCurrentSubset);
    return true;
}

bool SetEdits::CropSelectionFromSubset() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    PerformerGroup* selection = performers->GetSelection(false);
    if (selection == nullptr) {
        wxLogWarning("SetEdits::CropSelectionFromSubset selection does not exist");
        return false;
    }
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    UndoSingleton::Instance()->AddAction(new UARemoveFromSubset(set, subset, selection, true));
    performers->CropGroupFromSubset(selection, set, subset);
    return true;
}
