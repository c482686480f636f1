/*
 * Edits groups of performers at a place in the show, given as a set and a subset: selecting,
 * hiding, copying, flipping, reverting, exchanging places and leaving the staging rows. The
 * selection is the shared state: some methods fill or clear it, while flip and revert act on it
 * and then refit the handles around it. A paste or a flip opens an undo record first, then changes
 * the performers and commits the record afterwards. Leaving the staging area runs in two halves,
 * one before the performers are placed and one after.
 */
#include "performers/PerformerListSingleton.h"

#include "foundation/DrillListener.h"
#include "foundation/EditRecorder.h"
#include "foundation/Extents.h"
#include "foundation/FieldView.h"
#include "foundation/FormName.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/DrillSetQueries.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>

// Turns the markers for "current" into real numbers, in place. Asking for the current set
// overrides the subset too, whatever was passed. The current subset of a set other than the
// current one comes out as 0: while 3.2 is current, asking for set 5 gives 5.0.
void PerformerListSingleton::prv_ResolveSetSubset(int& set, int& subset) const {
    DrillSetQueries* sets = PerformerSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    if (set == cdz::kCurrentSet) {
        set = currentSet;
        subset = currentSubset;
    } else if (subset == cdz::kCurrentSubset) {
        subset = set == currentSet ? currentSubset : 0;
    }
}

// An empty selection is handed out as null unless forced, so a caller that means to fill it has to
// pass force.
PerformerGroup* PerformerListSingleton::GetSelection(bool force) {
    return force || !_selection.IsEmpty() ? &_selection : nullptr;
}

void PerformerListSingleton::ClearSelection() { _selection.RemoveAll(); }

bool PerformerListSingleton::SelectPerformer(const std::string& name, bool clearFirst) {
    if (clearFirst) {
        ClearSelection();
    }
    return _selection.Add(GetPerformerByName(name));
}

bool PerformerListSingleton::SelectGroup(Group* group, bool clearFirst) {
    if (clearFirst) {
        ClearSelection();
    }
    const bool added = group ? _selection.AddMembersOf(*group) : false;
    RefreshLargestStep();
    return added;
}

void PerformerListSingleton::DeselectPerformer(const std::string& name) { _selection.Remove(name); }

void PerformerListSingleton::DeselectGroup(PerformerGroup* group) {
    if (!group) {
        return;
    }
    // The loop walks the group while taking names out of the selection, so the group passed in has
    // to be a different one.
    for (const GroupItem& item : *group) {
        _selection.Remove(item.name);
    }
}

void PerformerListSingleton::AddSubsetForGroup(int set, int subset, int count, PerformerGroup* group) {
    if (!group || group->IsEmpty()) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            performer->AddSubset(set, subset, count);
        }
    }
}

void PerformerListSingleton::RemoveGroupFromSubset(PerformerGroup* group, int set, int subset) {
    if (!group) {
        return;
    }
    prv_ResolveSetSubset(set, subset);
    // Subset 0 is the start of the set itself and cannot be taken away, so the group is left as it
    // is.
    if (subset <= 0) {
        return;
    }
    const int start = PerformerSets()->GetSubsetStartCount(set, subset, 0);
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            performer->DeleteSubset(set, subset);
            performer->UpdateCurrentPosition(set, start);
        }
    }
}

void PerformerListSingleton::CropGroupFromSubset(PerformerGroup* group, int set, int subset) {
    if (!group) {
        return;
    }
    // Works through the complement: the performers outside the group are gathered and taken from
    // the subset, so that the members keep their stops there. For subset 0 nothing is removed.
    PerformerGroup others("", true, false);
    prv_ResolveSetSubset(set, subset);
    for (const auto& performer : _performers) {
        bool member = false;
        for (int i = 0; i < group->GetCount() && !member; ++i) {
            member = group->GetPerformerAt(i) == performer;
        }
        if (!member) {
            others.Add(performer);
        }
    }
    RemoveGroupFromSubset(&others, set, subset);
}

void PerformerListSingleton::CopyPerformerPositions(PerformerGroup* group, int set, int subset) {
    _positionClipboard.clear();
    if (!group) {
        return;
    }
    prv_ResolveSetSubset(set, subset);
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            PerformerPositionCopy copy;
            copy.labelLength = performer->GetLabelLength(set, subset);
            copy.labelDirection = performer->GetLabelDirection(set, subset);
            copy.position = performer->GetPositionAt(set, subset);
            // Kept by name, so that pasting can look the performer up again and notice when it is
            // gone.
            _positionClipboard[performer->GetName()] = copy;
        }
    }
}

void PerformerListSingleton::PastePerformerPositions(int set, int subset) {
    DrillSetQueries* sets = PerformerSets();
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    } else if (subset == cdz::kCurrentSubset) {
        subset = sets->GetCurrentSubsetOf(set);
    }
    // The show goes to the target first, because prv_BeginMove opens its record at the current set
    // and subset.
    sets->SetCurrentSetAndSubset(set, subset, 0);
    DrillListener::Notify([](DrillListener& listener) { listener.OnRefreshViews(); });
    constexpr float kSameSpot = 1e-3f;
    PerformerGroup pasted("", false, false);
    // The first pass only picks who will be moved: the undo record and the staging step need the
    // whole group before a position changes.
    for (const auto& [name, copy] : _positionClipboard) {
        std::shared_ptr<Performer> performer = GetPerformerByName(name);
        if (!performer) {
            wxLogWarning("PLS::PastePerformerPositions - performer doesn't exist: %s", wxString::FromUTF8(name));
            continue;
        }
        // Put back on the spot it waits at, a performer keeps waiting there.
        if (LeavesStagingRowAt(*performer, set, subset) &&
            GetLength(performer->GetPositionAt(set, subset) - copy.position) < kSameSpot) {
            continue;
        }
        pasted.Add(performer);
    }
    // The record is of those pasted, selected or not.
    std::unique_ptr<EditRecorder::OpenMove> move = prv_BeginMove(&pasted, sets->GetSubsetStartCount(set, subset, 0));
    const StagingLeavers leavers = LeaveStagingArea(pasted, set, subset);
    for (int i = 0; i < pasted.GetCount(); ++i) {
        const std::shared_ptr<Performer> performer = pasted.GetPerformerAt(i);
        const std::string name = performer->GetName();
        const PerformerPositionCopy& copy = _positionClipboard.at(name);
        const std::string formName = performer->GetFormName(set, subset);
        if (!formName.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromFormByName(formName, name);
        }
        performer->SetFieldPosition(copy.position, set, subset);
        performer->SetLabelVector(copy.labelDirection, copy.labelLength, set, subset);
        performer->UpdateCurrentPosition(set, 0);
    }
    // Has to follow the placing, since it copies a leaver's new spot at the opening to the later
    // places where it waited.
    CarryStagingLeavers(leavers);
    if (move) {
        move->Commit();
    }
    UpdateSelectionBounds(true, true);
    DrillListener::Notify([](DrillListener& listener) { listener.OnRefreshViews(); });
}

void PerformerListSingleton::SelectAllPerformers() {
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (performer->IsDisplayed()) {
            SelectPerformer(performer->GetName(), false);
        }
    }
    UpdateSelectionBounds(true, true);
    ShowSelectedCount();
    RefreshLargestStep();
}

void PerformerListSingleton::ShowSelectedCount() {
    // The set list that shows it is gone at the program's end and empty while a drill is read.
    if (!PerformerSets()->HasSetList() || PerformerSets()->GetNumberOfSets() < 1) {
        return;
    }
    PerformerSets()->SetSelectedCountText(wxString(_("# Selected: ")) << _selection.GetCount());
}

void PerformerListSingleton::SelectPerformersWithSelectedEvents() {
    ClearSelection();
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (performer->GetSelectedEventCount() > 0) {
            SelectPerformer(performer->GetName(), false);
        }
    }
    RefreshLargestStep();
}

void PerformerListSingleton::ShowAllPerformers() {
    PerformerGroup shown("", false, false);
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (!performer->IsDisplayed()) {
            shown.Add(performer);
            performer->SetShown(true);
        }
    }
    EditRecorder::Get().RecordHidden(&shown, false);
    _hasHiddenPerformers = false;
}

// Moves the members k places round the group, over the span between the current place and the
// given one: member i takes over from member (i + k) % n. With three members and k = 1, member 0
// takes the path of 1, 1 that of 2, and 2 that of 0. The checks come before the first change, so a
// false result leaves the performers as they were.
bool PerformerListSingleton::SwitchPerformers(PerformerGroup* group, int k, int set, int subset) {
    DrillSetQueries* sets = PerformerSets();
    const int n = group != nullptr ? group->GetCount() : 0;
    if (n == 0) {
        wxLogError("PLS::SwitchPerformers: no performers to switch");
        return false;
    }
    if (k < 0 || k >= n) {
        wxLogError("PLS::SwitchPerformers: rotation %d is outside 0 to %d", k, n - 1);
        return false;
    }
    int as = 0;
    int au = 0;
    as = sets->GetCurrentSet(&au);
    int bs = set;
    int bu = subset;
    if (!sets->SubsetExists(bs, bu) || !sets->SubsetExists(as, au)) {
        wxLogError("PLS::SwitchPerformers: set %d subset %d does not exist", bs, bu);
        return false;
    }
    // From here on as and au are the earlier end of the span and bs and bu the later one,
    // whichever of them was current.
    if (as > bs) {
        std::swap(as, bs);
        std::swap(au, bu);
    } else if (as == bs && au > bu) {
        std::swap(au, bu);
    }
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        if (!member || member->GetSetDataCount() < bs) {
            wxLogError("PLS::SwitchPerformers: member %d has no records up to set %d", i, bs);
            return false;
        }
    }
    auto start = [sets](int s, int u) { return sets->GetSubsetStartCount(s, u, 0); };

    // Both ends get a stop for the whole group first, so that the copying begins and ends on
    // records the members share.
    AddSubsetForGroup(as, au, start(as, au), group);
    AddSubsetForGroup(bs, bu, start(bs, bu), group);
    const bool same = as == bs && au == bu;
    // These say how far paths are exchanged. From 2.1 to 5.2, last is 4 and finalSubset 1. From
    // 2.0 to 5.0, last is 4 and finalSubset the highest last subset among the members in set 4.
    // From 3.1 to 3.3, last is 2, so the loop over whole sets does not run, and finalSubset is 2.
    // When both ends are the same there is no path between them, and just that one place changes
    // hands.
    int last = bs;
    int finalSubset = bu;
    bool copyPath = true;
    if (same) {
        copyPath = false;
    } else if (bu == 0) {
        last = bs - 1;
        finalSubset = 0;
        for (int i = 0; i < n; ++i) {
            PerformerSetData* data = group->GetPerformerAt(i)->GetSetData(last);
            if (!data) {
                wxLogError("PLS::SwitchPerformers: PSD for performer %d for set %d doesn't exist", i, last);
                continue;
            }
            finalSubset = std::max(finalSubset, data->GetMotionControl()->GetLastSubset());
        }
    } else {
        last = bs - 1;
        finalSubset = bu - 1;
    }
    if (finalSubset > 0 && (same || bu == 0)) {
        // When the span ends at the start of a set, the last subset a member has in the set before
        // it becomes a stop for the others too.
        AddSubsetForGroup(last, finalSubset, start(last, finalSubset), group);
    } else if (!same && bu > 0) {
        // The last set is copied over its subsets 0 to bu - 1: every member needs their records.
        for (int u = 1; u < bu; ++u) {
            AddSubsetForGroup(bs, u, start(bs, u), group);
        }
    }

    // Within one set the exchange ends at finalSubset. Otherwise it runs to the end of the first
    // set, the loop takes the sets between, and the calls after it deal with the last set. From
    // 2.1 to 5.2 that means 2.1 to the end of set 2, sets 3 and 4, then 5.0 to 5.1 with the path,
    // and lastly the place at 5.2.
    prv_SwitchPerformers(group, k, as, au, bs == as ? finalSubset : -1, copyPath);
    for (int s = as + 1; s <= last; ++s) {
        prv_SwitchPerformers(group, k, s, 0, -1, true);
    }
    if (bu == 0) {
        if (bs != as) {
            // Only the opening place of the last set changes hands: the path that leads on from it
            // lies beyond the span.
            prv_SwitchPerformers(group, k, bs, 0, 0, false);
        }
    } else if (bs > as) {
        prv_SwitchPerformers(group, k, bs, 0, finalSubset, true);
        prv_SwitchPerformers(group, k, bs, bu, bu, false);
    } else if (finalSubset < bu) {
        prv_SwitchPerformers(group, k, bs, bu, bu, false);
    }

    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        int s = as;
        int u = au;
        while (true) {
            // The stored place at a stop is set to what the path gives at that stop's count. The
            // walk goes from the earlier end to the later one, or to the first stop past it.
            member->SetFieldPosition(member->ComputePositionAt(s, start(s, u)), s, u);
            if (s > bs || (s == bs && u >= bu)) {
                break;
            }
            int nextSet = s;
            int nextSubset = u;
            if (!member->GetNextSubset(s, u, &nextSet, &nextSubset) || (nextSet == s && nextSubset == u)) {
                break;
            }
            s = nextSet;
            u = nextSubset;
        }
    }
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        member->UpdateCurrentPosition(as, start(as, au));
        member->RecomputeStartStates(as, bs);
        member->ReapplyCountEvents(1, 0, bs, start(bs, bu));
    }
    return true;
}

// Exchanges a stretch of one set in three stages: copy the sources, rotate the dots, write the
// copies back. The copies have to come first because the group overwrites itself: with k = 1,
// member 0 is written before the last member takes over member 0's old data.
void PerformerListSingleton::prv_SwitchPerformers(PerformerGroup* group, int k, int set, int subset, int finalSubset,
                                                  bool copyPath) {
    wxLogStatus("PerformerListSingleton::prv_SwitchPerformers: set=%d, subset=%d,finalSubset=%d, copyPath=%d", set,
                subset, finalSubset, copyPath);
    DrillSetQueries* sets = PerformerSets();
    const int n = group->GetCount();
    const int startCount = sets->GetSubsetStartCount(set, subset, 0);
    int lastCount = 0;
    // A finalSubset of -1 means the rest of the set: with 16 counts and 3 subsets, the stretch
    // ends at count 15 and subset 2. A finalSubset of 0 leaves lastCount at 0.
    if (finalSubset == -1) {
        lastCount = sets->GetCountsForSet(set) - 1;
        finalSubset = sets->GetSubsetCount(set) - 1;
    } else if (finalSubset > 0) {
        lastCount = sets->GetSubsetStartCount(set, finalSubset, 0) - 1;
    }

    struct Copy {
        std::unique_ptr<PerformerSetData> data;
        VECTOR3 start;
    };
    std::vector<Copy> copies;
    for (int j = 0; j < n; ++j) {
        std::shared_ptr<Performer> member = group->GetPerformerAt((k + j) % n);
        PerformerSetData* source = member->GetSetData(set);
        Copy copy{std::make_unique<PerformerSetData>(), VECTOR3()};
        MotionControl* motion = copy.data->GetMotionControl();
        if (!motion->GetMoveList().empty()) {
            // The first move of the new data is stretched to the set's counts, so that the splits
            // below fall inside it.
            motion->GetMoveList().front()->SetCounts(sets->GetCountsForSet(set));
        }
        if (finalSubset > 0) {
            int u = subset;
            int s = set;
            while (s == set && u <= finalSubset) {
                if (u > 0) {
                    // The new motion is cut at the same subsets as the member it copies, as far as
                    // finalSubset. Subset 0 starts the set and needs no cut.
                    motion->SplitMOAtCount(u, sets->GetSubsetStartCount(set, u, 0));
                }
                int nextSet = s;
                int nextSubset = u;
                if (!member->GetNextSubset(s, u, &nextSet, &nextSubset) || (nextSet == s && nextSubset == u)) {
                    break;
                }
                s = nextSet;
                u = nextSubset;
            }
        }
        copy.data->CopyFrom(set, subset, startCount, *source, finalSubset, lastCount, copyPath);
        if (std::shared_ptr<MotionObject> move = source->GetMotionControl()->GetMOForSubset(subset)) {
            copy.start = move->GetPointAt(0.0f);
        }
        copies.push_back(std::move(copy));
    }

    for (int u = subset; u <= finalSubset; ++u) {
        prv_RotateDots(group, k, set, u);
    }

    for (int j = 0; j < n; ++j) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(j);
        member->GetSetData(set)->CopyFrom(set, subset, startCount, *copies[j].data, finalSubset, lastCount, copyPath);
        member->SetFieldPosition(copies[j].start, set, subset);
    }
}

// Turns the rotation into exchanges of pairs. With three members and k = 1, holder goes from 0, 1,
// 2 to 2, 1, 0 and then to 2, 0, 1: member 0 ends on dot 1, member 1 on dot 2 and member 2 on dot
// 0. Adding n keeps the index from going negative, given that SwitchPerformers has checked k to be
// below n.
void PerformerListSingleton::prv_RotateDots(PerformerGroup* group, int k, int set, int subset) {
    const int n = group->GetCount();
    // holder[d]: the member now standing on the dot member d had; member (d - k) takes it.
    std::vector<int> holder(n);
    for (int d = 0; d < n; ++d) holder[d] = d;
    for (int d = 0; d < n; ++d) {
        const int wanted = (d - k + n) % n;
        if (holder[d] == wanted) {
            continue;
        }
        // Found beyond d, as the dots before it are settled already, so an exchange does not
        // disturb them.
        const int other = static_cast<int>(std::find(holder.begin(), holder.end(), wanted) - holder.begin());
        SwitchPerformersForms(group->GetPerformerAt(holder[d]), group->GetPerformerAt(wanted), set, subset);
        std::swap(holder[d], holder[other]);
    }
}

void PerformerListSingleton::SwitchPerformersForms(std::shared_ptr<Performer> a, std::shared_ptr<Performer> b, int set,
                                                   int subset) {
    PerformerFormLinks::Get().SwapPerformersOnForms(a, b, set, subset);
}

// Changes nothing: it walks a set's subset records and its motion's subsets side by side and logs
// where they differ. A difference in their number is logged and ends the check of that set.
void PerformerListSingleton::ValidatePerformerSetData() {
    const wxString header = "PerformerListSingleton::ValidatePerformerSetData: ";
    wxLogDebug("%s", header + "Start");
    for (const std::shared_ptr<Performer>& performer : _performers) {
        wxLogDebug("Performer: %s", wxString::FromUTF8(performer->GetName()));
        for (int set = 1; set <= performer->GetSetDataCount(); ++set) {
            wxLogDebug("\tSet: %d", set);
            PerformerSetData* data = performer->GetSetData(set);
            MotionControl* motion = data->GetMotionControl();
            data->LogSubsets();
            motion->LogSubsets();
            if (data->GetSubsetRecordCount() != motion->GetSubsetCount()) {
                wxLogError("%s", header + "Subset size in subset data doesn't match subset size motion control!");
                continue;
            }
            int index = 0;
            int subset = 0;
            motion->FindFirstMOOfSubset(0, index);
            while (subset != -1) {
                const PerformerSubsetData* record = data->GetSubsetData(subset, false);
                const int moveSubset = motion->IsValidMOIndex(index) ? motion->GetMoveList()[index]->GetSubset() : -1;
                if (record == nullptr || moveSubset != subset) {
                    wxLogError(header + "Subset values don't match! PSD=%d, mo=%d", subset, moveSubset);
                }
                subset = motion->GetNextSubset(subset, &index);
            }
        }
    }
    wxLogDebug("%s", header + "End");
}

void PerformerListSingleton::RecordSelectionMove() {
    if (std::unique_ptr<EditRecorder::OpenMove> move = BeginSelectionMove()) {
        move->Commit();
    }
}

std::unique_ptr<EditRecorder::OpenMove> PerformerListSingleton::BeginSelectionMove() {
    return prv_BeginMove(&_selection, PerformerSets()->GetCurrentCount());
}

// Null for an empty group, so callers test the result before committing. The record is the
// caller's to commit once the performers stand in their new places. The count says where a new
// stop goes and matters only for a subset above 0.
std::unique_ptr<EditRecorder::OpenMove> PerformerListSingleton::prv_BeginMove(PerformerGroup* group, int count) {
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    if (group->IsEmpty()) {
        return nullptr;
    }
    // Opened before the group stops at the subset, so that its undo takes those stops away.
    std::unique_ptr<EditRecorder::OpenMove> move = EditRecorder::Get().OpenPerformerMove(set, subset, group);
    if (subset > 0) {
        AddSubsetForGroup(set, subset, count, group);
    }
    return move;
}

void PerformerListSingleton::HideSelection() {
    if (!_selection.IsEmpty()) {
        // Has to come before the selection is cleared below, as the selection is what tells the
        // recorder whom the change concerns.
        EditRecorder::Get().RecordHidden(&_selection, true);
        for (int i = 0; i < _selection.GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
                performer->SetShown(false);
            }
        }
        _hasHiddenPerformers = true;
    }
    ClearSelection();
}

void PerformerListSingleton::FlipSelection(int axis) {
    if (_selection.IsEmpty()) {
        return;
    }
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    // Performers waiting in the staging area are not on the field: a flip leaves them in their rows.
    PerformerGroup flipped("", false, false);
    Extents onField;
    for (int i = 0; i < _selection.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (performer && !performer->IsInBullPenAt(set, subset)) {
            flipped.AddDistinct(performer);
            onField.Add(performer->GetPosition());
        }
    }
    if (flipped.IsEmpty()) {
        return;
    }
    // The turning point is the rotate handle's centre as long as the whole selection is flipped.
    VECTOR3 centre(_rotateWidget.GetCentre()[0], _rotateWidget.GetCentre()[1], 0.0f);
    if (flipped.GetCount() < _selection.GetCount()) {
        // The handle sits amid the whole selection, staging rows and all: the field's performers
        // turn about the middle of their own bounds.
        FieldView::Get().SnapToGrid(centre, onField.GetCentre());
        centre[2] = 0.0f;
    }
    // As a drag there: at a subset, performers without a stop there get one first.
    std::unique_ptr<EditRecorder::OpenMove> move =
        prv_BeginMove(&flipped, PerformerSets()->GetSubsetStartCount(set, subset, 0));
    // The order matters: the record is opened, the performers are released and flipped, and only
    // then are the leavers carried, since carrying copies the flipped place.
    const StagingLeavers leavers = ReleaseFromBullPen(&flipped, set, subset);
    for (int i = 0; i < flipped.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = flipped.GetPerformerAt(i)) {
            performer->FlipPosition(axis, centre, set, subset);
        }
    }
    CarryStagingLeavers(leavers);
    if (move) {
        move->Commit();
    }
    UpdateSelectionBounds(true, true);
    PerformerFormLinks::Get().TidyBullPen();
}

// First half of leaving the rows: takes the group's waiting performers out of their row and
// returns, by name, the later places where they wait on the same spot. The caller places them and
// then hands the list to CarryStagingLeavers. For a place other than set 1 subset 0, the list is
// empty.
PerformerListSingleton::StagingLeavers PerformerListSingleton::LeaveStagingArea(const Group& group, int set,
                                                                                int subset) {
    StagingLeavers leavers;
    prv_ResolveSetSubset(set, subset);
    for (int i = 0; i < group.GetCount(); ++i) {
        const std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        std::string row;
        if (!performer || !LeavesStagingRowAt(*performer, set, subset) || !performer->IsInBullPen(row)) {
            continue;
        }
        // Asked while it still stands on its staging spot: where else it waits there.
        leavers.emplace_back(performer->GetName(), performer->GetLaterPlacesOnFirstSpot());
        PerformerFormLinks::Get().RemoveFromBullPenForm(row, performer->GetName());
    }
    if (!leavers.empty()) {
        PerformerFormLinks::Get().TidyBullPen();
    }
    return leavers;
}

// Only an edit at the very start, set 1 subset 0, ends the waiting; a performer edited at 1.1 or
// 2.0 keeps its row.
bool PerformerListSingleton::LeavesStagingRowAt(const Performer& performer, int set, int subset) {
    std::string row;
    return set == 1 && subset == 0 && performer.IsInBullPen(row);
}

void PerformerListSingleton::CarryStagingLeavers(const StagingLeavers& leavers) {
    std::string row;
    for (const auto& [name, places] : leavers) {
        const std::shared_ptr<Performer> performer = GetPerformerByName(name);
        if (!performer || performer->IsInBullPen(row)) {
            continue;
        }
        for (const auto& [set, subset] : places) {
            performer->CopyPosition(1, 0, set, subset);
        }
    }
    // The rows closed up while the leavers still stood on their spots: laid out again now that
    // they stand where the edit put them, no row lands on one of them.
    if (!leavers.empty()) {
        PerformerFormLinks::Get().TidyBullPen();
    }
}

// Takes the group out of the staging rows and off the forms it holds at this place. The leavers
// are returned so that the caller can carry them once they are placed.
PerformerListSingleton::StagingLeavers PerformerListSingleton::ReleaseFromBullPen(PerformerGroup* group, int set,
                                                                                  int subset) {
    if (!group) {
        return {};
    }
    prv_ResolveSetSubset(set, subset);
    StagingLeavers leavers = LeaveStagingArea(*group, set, subset);
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        // The lambda reads the performer's name, so the null test has to stay in front of the
        // search that uses it.
        const auto left = [&performer](const auto& leaver) { return leaver.first == performer->GetName(); };
        if (!performer || std::any_of(leavers.begin(), leavers.end(), left)) {
            continue;
        }
        const std::string form = performer->GetFormName(set, subset);
        if (form.empty()) {
            continue;
        }
        int formSet = 1;
        int formSubset = 0;
        int number = 0;
        // A form named for this very place gives up the performer too. For a form of another
        // place, only the performer's own link here is dropped.
        if (cdz::misc::ParseFormName(form, formSet, formSubset, number) && formSet == set && formSubset == subset) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(set, form, performer->GetName());
        }
        performer->RemoveForm(set, subset);
    }
    return leavers;
}

// The current place and the target both get stops before the reverting. A target that does not
// exist reverts nobody, though the forms are still renamed and the handles refitted.
void PerformerListSingleton::RevertSelectionTo(int set, int subset, bool stepThrough) {
    DrillSetQueries* sets = PerformerSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    if (_selection.IsEmpty()) {
        wxLogDebug("PLS::RevertSelectionTo: Selection is null");
        return;
    }
    if (set == currentSet && subset == currentSubset) {
        wxLogDebug("PLS::RevertSelectionTo: Reverting to current set, don't process");
        return;
    }
    AddSubsetForGroup(currentSet, currentSubset, sets->GetSubsetStartCount(currentSet, currentSubset, 0), &_selection);
    const bool later = set > currentSet || (set == currentSet && subset > currentSubset);
    // False only when stepping through to a later place: from 3.0 it is false for 5.0 and true for
    // 2.0. Skipping over gives true either way.
    const bool forward = !(stepThrough && later);
    if (sets->SubsetExists(set, subset)) {
        AddSubsetForGroup(set, subset, sets->GetSubsetStartCount(set, subset, 0), &_selection);
        for (int i = 0; i < _selection.GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
                // Stepping through holds the target's picture from the target on; skipping
                // over gives the current subset the target's picture.
                if (stepThrough) {
                    performer->Revert(set, subset, currentSet, currentSubset, true, forward);
                } else {
                    performer->Revert(currentSet, currentSubset, set, subset, false, forward);
                }
            }
        }
    }
    PerformerFormLinks::Get().RenameFormsOfCurrentSet(currentSet);
    UpdateSelectionBounds(true, true);
}

// Refits the handles to the box around the selected performers' current positions. The expand
// corners follow on each call; the rotate handle moves to the box's snapped centre and loses its
// angle only when asked. The result is just fitSlantHandle handed back.
bool PerformerListSingleton::UpdateSelectionBounds(bool placeRotateHandle, bool fitSlantHandle) {
    Extents box;
    for (int i = 0; i < _selection.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            box.Add(performer->GetPosition());
        }
    }
    if (placeRotateHandle) {
        VECTOR3 snapped;
        FieldView::Get().SnapToGrid(snapped, box.GetCentre());
        _rotateWidget.SetCentre(VECTOR2(snapped));
        _rotateWidget.SetAngle(0.0);
    }
    const VECTOR2 rightTop(box.GetRight()[0], box.GetTop()[1]);
    const VECTOR2 leftBottom(box.GetLeft()[0], box.GetBottom()[1]);
    _expandWidget.SetFirstCorner(rightTop[0], rightTop[1]);
    _expandWidget.SetSecondCorner(leftBottom[0], leftBottom[1]);
    if (fitSlantHandle) {
        _slantWidget.SetCorners(VECTOR3(rightTop[0], rightTop[1], 0.0f), VECTOR3(leftBottom[0], leftBottom[1], 0.0f));
    }
    return fitSlantHandle;
}

// With an empty selection, the tally covers the performers that have subset 0 of set 1; the unique
// pointer frees that group on return.
bool PerformerListSingleton::TallyPerformanceEvents(int set, int count, PerformanceEventCount* tally) {
    std::unique_ptr<PerformerGroup> all;
    PerformerGroup* group = &_selection;
    if (_selection.IsEmpty()) {
        all.reset(CreateAllPerformersGroup(1, 0));
        group = all.get();
    }
    bool result = false;
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            // The call stands before the ||, so that a performer is tallied even after another has
            // already given true.
            result = performer->GetPerformanceEventTally(set, count, tally) || result;
        }
    }
    return result;
}

// The group is newly allocated and belongs to the caller.
PerformerGroup* PerformerListSingleton::CreateAllPerformersGroup(int set, int subset) {
    auto* group = new PerformerGroup("", false, false);
    group->Reserve(_performers.size());
    for (const auto& performer : _performers) {
        // The list's names are distinct: no member needs looking for before it is added.
        if (performer->HasSubset(set, subset)) {
            group->AddDistinct(performer);
        }
    }
    return group;
}

std::shared_ptr<PerformerGroup> PerformerListSingleton::CreatePropsGroup() {
    auto group = std::make_shared<PerformerGroup>("Props", false, false);
    for (const auto& performer : _performers) {
        if (performer->IsProp()) {
            group->Add(performer);
        }
    }
    return group;
}

// Performers are grouped under their instrument's name in UTF-8. The caller owns the result.
Groups* PerformerListSingleton::CreateInstrumentGroups() {
    auto* groups = new Groups(true);
    groups->SetTrackMembership(false, false);
    for (const auto& performer : _performers) {
        groups->AddToPerformerGroup(performer, std::string(performer->GetInstrument().utf8_str()));
    }
    return groups;
}

void PerformerListSingleton::LoadSetGroups() {
    Groups* subsetGroups = PerformerSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (!subsetGroups) {
        return;
    }
    for (Group* group : subsetGroups->GetGroupList()) {
        // Copying over a user's group of the same name would delete it for good
        // when the set groups are removed again: the user's group stands instead.
        if (const Group* existing = _groups.FindGroup(group->GetName()); existing && !existing->IsFromSet()) {
            wxLogWarning("PLS::LoadSetGroups: group %s of the set is hidden by a group of the same name",
                         group->GetName());
            continue;
        }
        // The mark is set on the source just long enough for the copy to take it over;
        // RemoveSetGroups later finds the copies by it.
        group->SetFromSet(true);
        _groups.CopyGroup(group, group->GetName());
        group->SetFromSet(false);
    }
}

// The names are gathered first, since deleting changes the list being walked.
void PerformerListSingleton::RemoveSetGroups() {
    std::vector<std::string> marked;
    for (Group* group : _groups.GetGroupList()) {
        if (group->IsFromSet()) {
            marked.push_back(group->GetName());
        }
    }
    for (const std::string& name : marked) {
        _groups.DeleteGroup(name, false);
    }
}
