/*
 * Carries out set edits on the set list and, for deletions and subset splits, on the performers'
 * data as well, so that both keep describing the same sets and subsets. The current-set marker is
 * turned into a real number first, because the later steps compare it and calculate with it.
 * DeleteSet finishes its checks before its first edit, and refreshes the timeline once the edits
 * are done.
 */
#include "sets/SetCommands.h"

#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/DrillTimeline.h"

#include <wx/log.h>

void SetCommands::AddSet() {
    wxLogStatus("SetCommands::AddSet");
    DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, true, false);
}

bool SetCommands::DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) {
    ToolHandOver& tools = ToolHandOver::Get();
    if (tools.IsToolEditingCanvas()) {
        return false;
    }
    // The tool is closed before the set numbers are checked, so a call that is refused further
    // down may still have closed it.
    const int tool = tools.GetCurrentToolId();
    // With no tool open (no window side) there is nothing to close.
    if (tool != 0 && tool != kShowManagerToolId && !tools.SetTool(0)) {
        wxLogWarning("SetCommands::DeleteSet tool of type '%i' will not close.", tool);
        return false;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet();
    }
    if (subset > 0) {
        if (!sets->SubsetExists(set, subset)) {
            return false;
        }
        performers->DeleteSubsetForAll(set, subset);
        sets->DeleteSubset(set, subset);
    } else {
        // The last remaining set cannot be deleted; sets are numbered from 1.
        if (sets->GetNumberOfSets() < 2 || set < 1 || set > sets->GetNumberOfSets()) {
            return false;
        }
        // Read before the deletion, after which this number belongs to the following set.
        const int counts = sets->GetCountsForSet(set);
        performers->DeleteSet(set);
        sets->DeleteSet(set);
        if (adjustTimeline) {
            if (DrillTimeline* timeline = sets->GetTimeline()) {
                timeline->DeleteSetTime(set);
            }
            // If set 3 has 16 counts and set 2 has 8, deleting set 3 leaves set 2 with 24. Set 1
            // has no set before it, so its counts are dropped.
            if (set > 1) {
                sets->SetCountsForSet(set - 1, sets->GetCountsForSet(set - 1) + counts);
            }
        }
        if (set < sets->GetNumberOfSets()) {
            sets->SetCountsForSet(set, sets->GetCountsForSet(set));
        }
    }
    sets->RefreshTimeline();
    if (keepPosition) {
        sets->SetCurrentSetAndCount(set, sets->GetCurrentCount());
    }
    return true;
}

bool SetCommands::InsertSubset(int set, int /*subset*/, int count) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet();
    }
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return false;
    }
    DrillSet* drillSet = sets->GetDrillSetAt(set);
    // A count outside the set splits nothing (the set list would pick another set).
    if (count <= 0 || count >= drillSet->GetTotalCounts() || drillSet->IsSubsetStart(count)) {
        return false;
    }
    // By now count lies inside the set: with 16 counts, 1 to 15 except where a subset starts.
    const int index = drillSet->SplitSubsetAt(count);
    if (index <= 0) {
        return false;
    }
    // Must follow the split, which supplies the index at which each performer's data gets its
    // matching subset.
    PerformerListSingleton::GetInstance()->InsertSubsetForAll(set, index, true);
    sets->AdjustDrillFormNamesFrom(set);
    return true;
}
