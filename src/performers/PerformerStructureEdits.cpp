/*
 * Inserts, replaces, deletes, splits and merges a performer's per-set records in _setData, where
 * set n sits at index n - 1 and subsets count from 0. Code here that inserts into or erases from
 * the vector directly calls MotionObject::NoteChange(), because set numbers then point to other
 * records. Positions, moves and count events are mended in separate steps, and CopySetStartState
 * gives a new set its starting events and label. PerformerSets() holds the drill's own list of
 * sets, against which the orphan clean-up measures the records. Revert changes no set numbers: it
 * copies positions between subsets and drops the form links this makes stale.
 */
#include "performers/Performer.h"

#include "foundation/FormName.h"
#include "foundation/Misc.h"
#include "motion/Bezier.h"
#include "motion/CountEventChanges.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "performers/PerformerSubsetData.h"

#include <wx/log.h>

#include <algorithm>

// Puts a standing set before set n, or after the last set when n is out of range. With 3 records,
// n = 2 makes the old set 2 into set 3, while n = 0 or n = 4 appends a set 4. A performer without
// records gets set 1 at the origin whatever n is.
void Performer::InsertSetData(int n) {
    const int records = static_cast<int>(_setData.size());
    if (records == 0) {
        SetFieldPosition(VECTOR3(), 1, 0);
        RelinkSet(1);
        return;
    }
    if (n >= records || n < 1) {
        const VECTOR3 p = GetPositionAt(records, 0);
        SetFieldPosition(p, records + 1, 0);
        CopySetStartState(records, records + 1);
        // CopySetStartState may take the start position from the new set's first move, so p is
        // written once more.
        SetFieldPosition(p, records + 1, 0);
        RelinkSet(records);
        ReapplyCountEvents(records, 0, records + 1, 0);
        return;
    }
    const VECTOR3 p = GetPositionAt(n, 0);
    auto data = std::make_unique<PerformerSetData>();
    data->SetPosition(p);
    // Both ends of the move lie at p, so the performer stands still through the new set until it
    // is relinked.
    data->GetMotionControl()->SetBeginPosition(p);
    data->GetMotionControl()->SetEndPosition(p);
    _setData.insert(_setData.begin() + (n - 1), std::move(data));
    MotionObject::NoteChange();  // the records of the sets moved
    SetFieldPosition(p, n, 0);
    CopySetStartState(n + 1, n);
    SetFieldPosition(p, n, 0);
    RelinkSet(n + 1);
    // The old set 1 is now set 2. The events at its count 0 go to the new first set, so that they
    // still take effect at the start of the drill.
    if (n == 1) {
        for (int type : prv_TallyTypes(2, 0)) {
            MoveCountEvent(type, 1, 0, 2, 0);
        }
    }
}

// Swaps count records from set first on for the given ones and hands the removed ones to the
// caller, who then owns them. Neither moves nor positions are relinked here. Both numbers are
// clamped: with 5 records, first = 4 and count = 9 remove sets 4 and 5, and first = 6 only
// appends.
std::vector<std::unique_ptr<PerformerSetData>> Performer::ReplaceSetData(
    int first, int count, std::vector<std::unique_ptr<PerformerSetData>> records) {
    const int size = static_cast<int>(_setData.size());
    first = std::clamp(first, 1, size + 1);
    count = std::clamp(count, 0, size - first + 1);
    const auto begin = _setData.begin() + (first - 1);
    // Moving the pointers out leaves null entries in _setData, which the erase below takes away.
    std::vector<std::unique_ptr<PerformerSetData>> removed(std::make_move_iterator(begin),
                                                           std::make_move_iterator(begin + count));
    _setData.erase(begin, begin + count);
    // The position is worked out anew because the erase invalidated begin.
    _setData.insert(_setData.begin() + (first - 1), std::make_move_iterator(records.begin()),
                    std::make_move_iterator(records.end()));
    MotionObject::NoteChange();
    CountEventChanges::Note();
    return removed;
}

// Deletes set k with its count events, then joins up the sets around the gap. A performer's only
// set can't be deleted.
void Performer::DeletePosition(int k) {
    const int records = static_cast<int>(_setData.size());
    if (k <= 1 && records < 2) {
        wxLogError("Performer::DeletePosition set %i is out of bounds", k);
        return;
    }
    PerformerSetData* data = GetSetData(k);
    if (!data) {
        wxLogError("Performer::DeletePosition set %i is not valid.", k);
        return;
    }
    // The events go first, while k still names this set; after the erase the same number would
    // reach the following set. The last count is included.
    const int last = data->GetMotionControl()->GetCountControl()->GetLastCount();
    for (int c = 0; c <= last; ++c) {
        for (int type : prv_TallyTypes(k, c)) {
            DeleteCountEvent(k, c, type);
        }
    }
    _setData[k - 1].reset();
    _setData.erase(_setData.begin() + (k - 1));
    MotionObject::NoteChange();  // the records of the sets moved
    // The set list still numbers the sets as before: the moves keep their own lengths.
    _ownCounts = true;
    // Clears the flag on every way out below, the early returns included.
    struct OwnCountsReset {
        bool& flag;
        ~OwnCountsReset() { flag = false; }
    } reset{_ownCounts};

    if (k == records) {
        wxLogStatus("Performer::DeletePosition deleting subsets for last set.");
        PerformerSetData* newLast = k - 1 >= 1 ? _setData[k - 2].get() : nullptr;
        if (!newLast) {
            wxLogError("Performer::DeletePosition 2 set %i is not valid.", k);
            return;
        }
        newLast->RemoveSubsetRecords(false);
        // The set list keeps only the first subset of the new last set: so do its moves,
        // over that subset's counts, and they no longer travel anywhere.
        MotionControl* motion = newLast->GetMotionControl();
        // Deletes from the highest subset down until only subset 0 is left. The break keeps a
        // refused deletion from looping forever.
        for (int subset = motion->GetLastSubset(nullptr); subset > 0; subset = motion->GetLastSubset(nullptr)) {
            if (!motion->DeleteSubset(subset)) {
                break;
            }
        }
        motion->CalculatePercentOfSet(PerformerSets()->GetCountsForSubset(k - 1, 0));
        RelinkSet(k - 1);
        return;
    }
    // The former set k + 1 is now set k. Its own position is written back, and with k = 1 there is
    // no earlier set to join it to.
    if (k == 1) {
        SetFieldPosition(GetPositionAt(1, 0), 1, 0);
    } else if (k <= records - 1) {
        SetFieldPosition(GetPositionAt(k, 0), k, 0);
        RelinkSet(k);
    }
}

// Merges set n into the set before it, so set 1 can't be converted. AppendFrom has to run before
// the erase, which destroys the record it reads.
void Performer::ConvertSetToSubset(int n, int offset) {
    if (n <= 1) {
        return;
    }
    PerformerSetData* previous = n - 1 <= static_cast<int>(_setData.size()) ? _setData[n - 2].get() : nullptr;
    if (!previous) {
        wxLogError("Performer::ConvertSetToSubset set %i doesn't exist", n - 1);
        return;
    }
    PerformerSetData* data = GetSetData(n);
    if (!data) {
        return;
    }
    previous->AppendFrom(*data, offset);
    _setData[n - 1].reset();
    _setData.erase(_setData.begin() + (n - 1));
    MotionObject::NoteChange();  // the records of the sets moved
}

// Splits a set at startCount: the moves from subset on become the following set. Of 16 counts
// split at 8, each set ends up with 8.
void Performer::ConvertSubsetToSet(int set, int subset, int startCount) {
    if (!GetSetData(set)) {
        return;
    }
    AddSubset(set, subset, startCount);
    // Read before InsertSetData, which relinks moves; the event loop and both repairs need the
    // length of the whole set.
    const int total = _setData[set - 1]->GetMotionControl()->GetTotalCounts();
    InsertSetData(set + 1);
    PerformerSetData* oldData = _setData[set - 1].get();
    PerformerSetData* newData = _setData[set].get();
    MotionControl* oldMotion = oldData->GetMotionControl();
    MotionControl* newMotion = newData->GetMotionControl();
    // The inserted set's standing move gives way to the copies made below.
    newMotion->GetMoveList().clear();

    int first = 0;
    if (!oldMotion->FindFirstMOOfSubset(subset, first)) {
        // With no move for the subset, first lies past the end, so nothing is copied or erased.
        first = static_cast<int>(oldMotion->GetMoveList().size());
    }
    auto& oldMoves = oldMotion->GetMoveList();
    // Clones are renumbered from 0: for subset = 2, moves of subsets 2 and 3 become 0 and 1. The
    // originals stay until the count events have been moved.
    for (size_t i = static_cast<size_t>(first); i < oldMoves.size(); ++i) {
        std::shared_ptr<MotionObject> copy = oldMoves[i]->Clone();
        copy->SetSubset(copy->GetSubset() - subset);
        copy->Recalculate();
        newMotion->GetMoveList().push_back(copy);
    }
    oldData->MoveSubsetsTo(subset, *newData);
    // Has to follow the copying of the moves, since the new set's position and angle come from its
    // first move.
    CopySetStartState(set, set + 1);
    // Counts are renumbered from the split: with total = 16 and startCount = 8, events at 8 to 15
    // go to 0 to 7 of the new set.
    for (int j = 0; j < total - startCount; ++j) {
        for (int type : prv_TallyTypes(set, startCount + j)) {
            MoveCountEvent(type, set + 1, j, set, startCount + j);
        }
    }
    // The state copied above is that of the old set's start; events during the counts it keeps
    // must still be applied to reach the new set's start.
    ReapplyCountEvents(set, 0, set + 1, 0);
    if (first < static_cast<int>(oldMoves.size())) {
        oldMoves.erase(oldMoves.begin() + first, oldMoves.end());
    }
    RepairMoves(set, startCount);
    RepairMoves(set + 1, total - startCount);
}

// Copies the event state and first label of one set to another. Where the target has moves, its
// position and lower body angle then come from its own first move, overriding the copied angle.
// Does nothing if either set is absent.
void Performer::CopySetStartState(int fromSet, int toSet) {
    PerformerSetData* from = GetSetData(fromSet);
    PerformerSetData* to = GetSetData(toSet);
    if (!from || !to) {
        return;
    }
    *to->GetEventState() = *from->GetEventState();
    CountEventChanges::Note();
    to->SetLabel(from->GetLabelDirection(0), from->GetLabelLength(0), 0);
    const MotionControl* motion = to->GetMotionControl();
    if (motion->GetMoveList().empty()) {
        return;
    }
    const MotionObject& firstMove = *motion->GetMoveList().front();
    to->SetPosition(firstMove.GetPointAt(0.0f));
    to->GetEventState()->GetAngleLowerBody()->angle = firstMove.GetAngleAt(0.0f);
    CountEventChanges::Note();
}

void Performer::DeleteOrphanedSetsAndSubsets() {
    const int sets = PerformerSets()->GetNumberOfSets();
    // Runs downwards so that an erase never shifts a set still to be visited: with 6 records and 4
    // sets, 6 and 5 go, then 4 to 1 are cleaned.
    for (int k = static_cast<int>(_setData.size()); k >= 1; --k) {
        if (k > sets) {
            wxLogStatus("Performer::DeleteOrphanedSetsAndSubsets() Found Orphaned Set %i", k);
            _setData[k - 1].reset();
            _setData.erase(_setData.begin() + (k - 1));
            MotionObject::NoteChange();  // the records of the sets moved
        } else {
            DeleteOrphanedSubsets(k);
        }
    }
}

void Performer::DeleteOrphanedSubsets(int set) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    data->DeleteOrphanedSubsets(set);
    const int counts = PerformerSets()->GetCountsForSet(set);
    MotionControl* motion = data->GetMotionControl();
    // The moves are refitted only when their total differs from the drill's counts for the set.
    if (motion->GetTotalCounts() != counts) {
        motion->CalculatePercentOfSet(counts);
    }
}

// Removes a subset's moves and its record. The result tells only whether moves were deleted; the
// record's removal is tried either way.
bool Performer::DeleteSubset(int set, int subset) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        wxLogError("Performer::DeleteSubset set %i is not valid.", set);
        return false;
    }
    PerformerSetData* data = _setData[set - 1].get();
    MotionControl* motion = data->GetMotionControl();
    const bool deleted = motion->DeleteSubset(subset);
    motion->RecalculatePaths();
    // The total is read after the deletion, so the shares are worked out over the counts that
    // remain.
    motion->CalculatePercentOfSet(motion->GetTotalCounts());
    data->DeleteSubsetRecord(subset);
    return deleted;
}

// The name itself carries the set and subset it belongs to. Only an exact subset record is
// accepted, with no fallback to an earlier one, and none is created.
bool Performer::SetFormW(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!cdz::misc::ParseFormName(formName, set, subset, number)) {
        wxLogError("Performer::SetForm - Form name is not of proper format: '%s'", wxString::FromUTF8(formName));
        return false;
    }
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::SetForm subset (%i, %i) doesn't exist for performer '%s'", set, subset,
                   wxString::FromUTF8(GetName()));
        return false;
    }
    record->SetFormName(formName);
    return true;
}

// Clears the name in this performer's record only; PerformerFormLinks is not told.
void Performer::RemoveForm(int set, int subset) {
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::RemoveForm: PSD doesn't exist.");
        return;
    }
    record->SetFormName(std::string());
}

void Performer::RemoveFormWithName(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    cdz::misc::ParseFormName(formName, set, subset, number);
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::RemoveFormWithName: PSD doesn't exist. Form name=%s", wxString::FromUTF8(formName));
        return;
    }
    // A record that by now names another form is left alone.
    if (record->GetFormName() == formName) {
        record->SetFormName(std::string());
    }
}

// Without throughPath, (set, subset) takes the target's position. With it, the start's position is
// carried the other way, to each subset on the walk up to and including the target. Returns false
// if the walk can't reach the target; steps already made stay.
bool Performer::Revert(int set, int subset, int tSet, int tSubset, bool throughPath, bool forward) {
    if (set == tSet && subset == tSubset) {
        wxLogDebug("Performer::Revert: Start and end are the same.");
        return true;
    }
    const std::string name = GetName();
    if (!throughPath) {
        const std::string form = GetFormName(set, subset);
        // The performer leaves its form's position, so the link to that form goes first.
        if (!form.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(set, form, name);
        }
        CopyPosition(tSet, tSubset, set, subset);
        return true;
    }
    // Orphaned subsets are dropped beforehand so that the walk doesn't step onto them.
    if (forward) {
        for (int k = set; k < tSet; ++k) {
            DeleteOrphanedSubsets(k);
        }
    } else {
        for (int k = set; k >= tSet; --k) {
            DeleteOrphanedSubsets(k);
        }
    }
    // The walk must reach the target; it stops when it passes it or stops moving.
    auto before = [](int aSet, int aSubset, int bSet, int bSubset) {
        // Set decides first, then subset: (2, 3) comes before (3, 0).
        return aSet < bSet || (aSet == bSet && aSubset < bSubset);
    };
    const VECTOR3 p = GetPositionAt(set, subset);
    int cSet = set;
    int cSubset = subset;
    int bSet = set;
    int bSubset = subset;
    while (cSet != tSet || cSubset != tSubset) {
        int nSet = cSet;
        int nSubset = cSubset;
        if (forward) {
            GetNextSubset(cSet, cSubset, &nSet, &nSubset);
        } else {
            FindMotionObjectAt(cSet, cSubset, &nSet, &nSubset);
        }
        const bool stuck = nSet == cSet && nSubset == cSubset;
        const bool passed = forward ? before(tSet, tSubset, nSet, nSubset) : before(nSet, nSubset, tSet, tSubset);
        if (stuck || passed) {
            wxLogError("Performer::Revert: target (%i, %i) can't be reached from (%i, %i) for performer %s", tSet,
                       tSubset, set, subset, wxString::FromUTF8(name));
            return false;
        }
        cSet = nSet;
        cSubset = nSubset;
        // The path between two neighbours belongs to the earlier one: the subset just left when
        // going forward, the one just reached when going back.
        if (forward) {
            SetPathForSubset(bSet, std::make_shared<Bezier>(true), bSubset);
        } else {
            SetPathForSubset(cSet, std::make_shared<Bezier>(true), cSubset);
        }
        SetFieldPosition(p, bSet, bSubset);
        const std::string form = GetFormName(cSet, cSubset);
        wxLogStatus("Performer::Revert formName='%s' tSet=%i tSubset=%i.", wxString::FromUTF8(form), cSet, cSubset);
        if (!form.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(cSet, form, name);
        }
        CopyPosition(bSet, bSubset, cSet, cSubset);
        // The subset just changed is the source of the next copy, which is how p travels along.
        bSet = cSet;
        bSubset = cSubset;
    }
    return true;
}
