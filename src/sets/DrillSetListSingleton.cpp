/*
 * Keeps the drill's sets in playing order, numbered from 1 while the vector counts from 0, along
 * with the current place and the selected, copied and hovered forms. Place changes go through
 * SetCurrentSetAndCount, which settles set, subset and next count and then passes them on to
 * performers, timeline, read-outs and listeners. Edits that shift sets must keep four things in
 * step: the list, the performers' per-set records, the set numbers inside form names and the
 * timeline. Mouse hits store their pick names, and a later drag reads them back to know which form
 * or handle to move.
 */
#include "sets/DrillSetListSingleton.h"

#include "archive/ArchiveLimits.h"
#include "archive/PointerListRecord.h"

#include "foundation/EditRecorder.h"
#include "foundation/Painter.h"
#include "foundation/PromptService.h"
#include "foundation/Misc.h"
#include "foundation/FieldView.h"
#include "foundation/Extents.h"
#include "forms/BullPen.h"
#include "forms/FormsFile.h"
#include "foundation/DrillListener.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"
#include "foundation/wxTranslationHelper.h"
#include "forms/Form.h"
#include "sets/ProductionInfo.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSet.h"
#include "sets/Subset.h"
#include "foundation/DrillTimeline.h"

#include <boost/serialization/vector.hpp>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/datetime.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <iterator>

namespace {
// A plain pointer rather than a static object, so creation waits for the first GetInstance and
// destruction happens when DeleteInstance is called, not at some point during program exit.
DrillSetListSingleton* gDrillSetList = nullptr;
// Largest-step read-outs kept before the oldest are let go (all at once: it is rare).
constexpr std::size_t kDslKeptStepReadouts = 256;
}

// The selection's group is told not to track membership and the clipboard's group is marked as a
// copy. Both flags are set here, before any form can enter either pod.
DrillSetListSingleton::DrillSetListSingleton() {
    _setList.reserve(32);
    _formSelection.GetGroup()->SetName("FORM_SELECTION");
    _formSelection.GetGroup()->SetTrackMembership(false);
    _formClipboard.GetGroup()->SetName("FORM COPY");
    _formClipboard.GetGroup()->SetIsCopy(true);
}

DrillSetListSingleton::~DrillSetListSingleton() { prv_DeleteSets(); }

DrillSetListSingleton* DrillSetListSingleton::GetInstance() {
    if (!gDrillSetList) {
        gDrillSetList = new DrillSetListSingleton;
    }
    return gDrillSetList;
}

bool DrillSetListSingleton::HasInstance() { return gDrillSetList != nullptr; }

// The pointer is cleared after the delete, so code reached from the destructor that asks for
// GetInstance gets the dying object and does not start a second list.
void DrillSetListSingleton::DeleteInstance() {
    delete gDrillSetList;
    gDrillSetList = nullptr;
}

// Empties the object while leaving it alive. After this the next GetInstance call builds a fresh
// list, so whoever still holds the old pointer has sole charge of deleting it.
void DrillSetListSingleton::ReleaseContents() {
    Clear();
    _pickNames.clear();
    // Forgotten on purpose: the frame deletes the instance itself at shutdown.
    if (gDrillSetList == this) {
        gDrillSetList = nullptr;
    }
}

// The form selection is cleared before the sets go, so that the selected forms are put back to
// normal mode while their sets still stand. Performers and timeline are not told of the reset
// place; the caller brings them into line.
void DrillSetListSingleton::Clear() {
    SetStartingSet(1);
    ClearFormSelection();
    prv_DeleteSets();
    // The place in the sets that went means nothing in the ones that come: the next drill
    // starts at set 1, as a drill moved aside leaves it.
    _currentSet = 1;
    _currentCount = 0;
    _nextSet = 1;
    _nextCount = 0;
}

// Moves the drill aside without copying it: the set vector is swapped into held, and since held
// was released first, this list ends up empty. The selected forms are noted before
// ClearFormSelection, which would otherwise lose them. Until sets are put back or added,
// _currentSet is 1 with no set behind it, so prv_IsSet must be asked before indexing.
void DrillSetListSingleton::MoveContentsTo(HeldContents& held) {
    held.Release();
    for (int i = 0; i < _formSelection.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = _formSelection.GetFormAt(i)) {
            held.selectedForms.push_back(form);
        }
    }
    ClearFormSelection();
    EndFormHover();
    held.sets.swap(_setList);
    held.drillVersion = drillVersion;
    held.startingSet = _startingSet;
    held.currentSet = _currentSet;
    held.currentCount = _currentCount;
    held.nextSet = _nextSet;
    held.nextCount = _nextCount;
    _startingSet = 1;
    _currentSet = 1;
    _currentCount = 0;
    _nextSet = 1;
    _nextCount = 0;
}

// The reverse of MoveContentsTo. Whatever drill is present is deleted first, so the swap leaves
// held without sets. The selected forms are added again only after their sets are back.
// Performers, timeline and listeners hear nothing of the restored place from here.
void DrillSetListSingleton::PutBackContents(HeldContents& held) {
    ClearFormSelection();
    EndFormHover();
    prv_DeleteSets();
    _setList.swap(held.sets);
    drillVersion = held.drillVersion;
    _startingSet = held.startingSet;
    _currentSet = held.currentSet;
    _currentCount = held.currentCount;
    _nextSet = held.nextSet;
    _nextCount = held.nextCount;
    for (const std::shared_ptr<Form>& form : held.selectedForms) {
        AddFormToSelection(form);
    }
    held.selectedForms.clear();
}

DrillSetListSingleton::HeldContents::HeldContents() = default;

DrillSetListSingleton::HeldContents::~HeldContents() { Release(); }

// Selected forms are let go before the sets. The sets are then destroyed from front to back while
// the vector keeps its length, and the empty places are dropped last.
void DrillSetListSingleton::HeldContents::Release() {
    selectedForms.clear();
    for (std::unique_ptr<DrillSet>& set : sets) set.reset();
    sets.clear();
}

// Destroys the sets in order and leaves _setList empty, but touches neither the place nor the form
// selection. Callers that go on with the same list must deal with both.
void DrillSetListSingleton::prv_DeleteSets() {
    for (std::unique_ptr<DrillSet>& set : _setList) set.reset();
    _setList.clear();
}

// When the stored number names no set, 1 is returned and *subset is left untouched, which is why
// callers start their subset variable at 0. The answer 1 does not prove that a set 1 exists: the
// list may be empty.
int DrillSetListSingleton::GetCurrentSet(int* subset) const {
    if (prv_IsSet(_currentSet)) {
        if (subset)
            *subset = _setList[_currentSet - 1]->GetCurrentSubset();
        return _currentSet;
    }
    wxLogError("DrillSetListSingleton::GetCurrentSet: out of range. currentSet=%i", _currentSet);
    return 1;
}

// Turns any number into a set and does not return null. Zero or less means the current set, and a
// number past the end means the last set: with 5 sets, 9 gives set 5. Because out-of-range numbers
// are bent rather than refused, code that must notice a missing set has to ask prv_IsSet or
// SubsetExists instead.
DrillSet* DrillSetListSingleton::GetDrillSetAt(int n) {
    if (_setList.empty()) {
        wxLogError("DLS::GetDrillSetAt() Set list was EMPTY! This should never happen.");
        wxLogWarning("DLS::GetDrillSetAt %i", n);
        wxLogWarning("DLS::GetDrillSetAt Size %i", 0);
        // Listeners get the first chance to refill the list, so emptiness is tested again
        // afterwards. In either case the front set is returned, whatever n was.
        DrillListener::Notify([](DrillListener& listener) { listener.OnSetListEmpty(); });
        // Without a frame that could repair it, the list repairs itself.
        if (_setList.empty()) {
            _setList.push_back(std::make_unique<DrillSet>());
        }
        return _setList.front().get();
    }
    if (n <= 0) {
        n = std::clamp(_currentSet, 1, GetNumberOfSets());
    }
    n = std::min(n, GetNumberOfSets());
    return _setList[n - 1].get();
}

Subset* DrillSetListSingleton::GetSubset(int set, int subset) { return GetDrillSetAt(set)->GetSubset(subset); }

Subset* DrillSetListSingleton::GetSubsetForPosition(const SetCountPosition& position) {
    return GetSubset(position.set, position.subset);
}

// Every set remembers its own current subset, so the marker resolves to that of the set asked
// about, not to that of the current set. For a set that doesn't exist the marker comes back
// unresolved, and SubsetExists then rejects the pair because the set is missing.
int DrillSetListSingleton::prv_ResolveSubset(int set, int subset) const {
    if (subset != cdz::kCurrentSubset)
        return subset;
    return prv_IsSet(set) ? _setList[set - 1]->GetCurrentSubset() : subset;
}

bool DrillSetListSingleton::SubsetExists(int set, int subset) const {
    return prv_IsSet(set) && _setList[set - 1]->HasSubset(subset);
}

bool DrillSetListSingleton::prv_IsHalt(int set, int subset) const {
    return SubsetExists(set, subset) && _setList[set - 1]->GetSubset(subset)->IsHalt();
}

int DrillSetListSingleton::GetTotalSubsetCount() const {
    int total = 0;
    for (const auto& set : _setList) total += set->GetSubsetCount();
    return total;
}

// Returns -1 for a set that does not exist, so a sum or comparison built on this needs a set known
// to exist.
int DrillSetListSingleton::GetCountsForSet(int set) const {
    set = prv_ResolveSet(set);
    return prv_IsSet(set) ? _setList[set - 1]->GetTotalCounts() : -1;
}

int DrillSetListSingleton::GetCountsForSubset(int set, int subset) {
    set = prv_ResolveSet(set);
    if (!prv_IsSet(set)) {
        wxLogError("DLS::GetCountsForSubset drillset %i doesn't exist!", set);
        return 1;
    }
    return _setList[set - 1]->GetCountsForSubset(subset);
}

int DrillSetListSingleton::GetSubsetStartCount(int set, int subset, int offset) const {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    if (!SubsetExists(set, subset)) {
        return 1;
    }
    return _setList[set - 1]->GetCountsBeforeSubset(subset, offset);
}

int DrillSetListSingleton::GetCountOffsetInSubset(int set, int count, int* subset) {
    return GetDrillSetAt(set)->GetCountOffsetInSubset(count, subset);
}

int DrillSetListSingleton::GetCountInCurrentSubset() {
    int subset = 0;
    return GetDrillSetAt(_currentSet)->GetCountOffsetInSubset(_currentCount, &subset);
}

// For a set inside the list this sums the sets in front of it: with sets of 8, 16 and 12 counts,
// set 3 gives 24. A number outside the list, including 0, is treated as the last set.
int DrillSetListSingleton::GetCountsBeforeSet(int set) const {
    const int size = GetNumberOfSets();
    const int end = (set > 0 && set < size) ? set - 1 : size - 1;
    int counts = 0;
    for (int i = 0; i < end; ++i) counts += _setList[i]->GetTotalCounts();
    return counts;
}

// Measures from the start of one subset to the start of another, and returns 0 when the second
// does not come later. A subset index equal to the subset count is allowed and means the end of
// that set. With set 2 split 8+8 and set 3 lasting 16, going from set 2 subset 1 to set 4 subset 0
// gives 8 + 16 + 0 = 24.
int DrillSetListSingleton::GetCountsBetween(int setA, int subsetA, int setB, int subsetB) const {
    if (!prv_IsSet(setA) || !prv_IsSet(setB))
        return 0;
    const DrillSet* a = _setList[setA - 1].get();
    const DrillSet* b = _setList[setB - 1].get();
    if (subsetA < 0 || subsetB < 0 || subsetA > a->GetSubsetCount() || subsetB > b->GetSubsetCount())
        return 0;
    if (setB < setA)
        return 0;
    if (setA == setB) {
        return subsetB > subsetA ? a->GetCountsBetweenSubsets(subsetA, subsetB) : 0;
    }
    int counts = a->GetCountsBetweenSubsets(subsetA, a->GetSubsetCount());
    for (int s = setA + 1; s < setB; ++s) counts += _setList[s - 1]->GetTotalCounts();
    return counts + b->GetCountsBeforeSubset(subsetB, 0);
}

bool DrillSetListSingleton::prv_IsMergeSubsetHalts() const { return GlobalSettings::Instance()->IsMergeSubsetHalts(); }

// At the drill's last subset the next position is the same one, so the distance comes out as 0.
// When halts are merged, the counts of the halts skipped over are part of the result, because the
// distance runs to the next subset that isn't a halt.
int DrillSetListSingleton::GetCountsToNextSubset(int set, int subset) const {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    int nextSet = set;
    int nextSubset = subset;
    if (prv_IsMergeSubsetHalts()) {
        GetNextNonHaltSubset(set, subset, &nextSet, &nextSubset);
    } else {
        GetNextSubset(set, subset, &nextSet, &nextSubset);
    }
    return GetCountsBetween(set, subset, nextSet, nextSubset);
}

int DrillSetListSingleton::GetCountsFromPreviousSubset(int set, int subset) const {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    int prevSet = set;
    int prevSubset = subset;
    if (prv_IsMergeSubsetHalts()) {
        GetPreviousNonHaltSubset(set, subset, &prevSet, &prevSubset);
    } else {
        GetPreviousSubset(set, subset, &prevSet, &prevSubset);
    }
    return GetCountsBetween(prevSet, prevSubset, set, subset);
}

void DrillSetListSingleton::GetNextSubsetForPrinting(int set, int subset, int* outSet, int* outSubset) const {
    if (prv_IsMergeSubsetHalts()) {
        GetNextNonHaltSubset(set, subset, outSet, outSubset);
    } else {
        GetNextSubset(set, subset, outSet, outSubset);
    }
}

// Steps to the next subset, crossing into the following set when needed. Two results need care: at
// the last subset of the drill the position comes back unchanged, which is how the loops here
// detect the end, and a position that doesn't exist yields the last subset of the last set. The
// inputs are copied and the results written last, so the outputs may be the caller's own position
// variables.
void DrillSetListSingleton::GetNextSubset(int set, int subset, int* outSet, int* outSubset) const {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    int nextSet = set;
    int nextSubset = subset;
    if (!SubsetExists(set, subset)) {
        nextSet = std::max(GetNumberOfSets(), 1);
        nextSubset = _setList.empty() ? 0 : _setList.back()->GetSubsetCount() - 1;
    } else if (_setList[set - 1]->HasSubset(subset + 1)) {
        nextSubset = subset + 1;
    } else if (set < GetNumberOfSets()) {
        nextSet = set + 1;
        nextSubset = 0;
    }
    if (outSet)
        *outSet = nextSet;
    if (outSubset)
        *outSubset = nextSubset;
}

// Mirror of GetNextSubset: at set 1 subset 0 the position comes back unchanged, and a position
// that doesn't exist yields set 1 subset 0. Either output may be null when the caller doesn't need
// it.
void DrillSetListSingleton::GetPreviousSubset(int set, int subset, int* outSet, int* outSubset) const {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    int prevSet = set;
    int prevSubset = subset;
    if (!SubsetExists(set, subset)) {
        prevSet = 1;
        prevSubset = 0;
    } else if (subset > 0) {
        prevSubset = subset - 1;
    } else if (set > 1) {
        prevSet = set - 1;
        prevSubset = _setList[set - 2]->GetSubsetCount() - 1;
    }
    if (outSet)
        *outSet = prevSet;
    if (outSubset)
        *outSubset = prevSubset;
}

// Takes one step and then keeps stepping while it stands on a halt. If the drill ends in halts the
// last of them is returned, so the result isn't guaranteed to be a non-halt subset.
void DrillSetListSingleton::GetNextNonHaltSubset(int set, int subset, int* outSet, int* outSubset) const {
    int s = set;
    int ss = subset;
    GetNextSubset(s, ss, &s, &ss);
    while (prv_IsHalt(s, ss)) {
        int ns = s;
        int nss = ss;
        GetNextSubset(s, ss, &ns, &nss);
        if (ns == s && nss == ss)
            break;  // the drill's last subset, even when a halt
        s = ns;
        ss = nss;
    }
    if (outSet)
        *outSet = s;
    if (outSubset)
        *outSubset = ss;
}

void DrillSetListSingleton::GetPreviousNonHaltSubset(int set, int subset, int* outSet, int* outSubset) const {
    int s = set;
    int ss = subset;
    GetPreviousSubset(s, ss, &s, &ss);
    // A set's first subset ends the search even when it is flagged as a halt. From subset 2 with
    // subset 1 a halt, the walk steps over 1 and stops at 0; it does not go on into the set
    // before.
    while (ss != 0 && prv_IsHalt(s, ss)) {
        int ps = s;
        int pss = ss;
        GetPreviousSubset(s, ss, &ps, &pss);
        if (ps == s && pss == ss)
            break;
        s = ps;
        ss = pss;
    }
    if (outSet)
        *outSet = s;
    if (outSubset)
        *outSubset = ss;
}

// Besides moving to the next subset, this sets the count to that subset's first count within its
// set. Any count offset held in the position is lost, so don't use it to keep a place inside a
// subset.
void DrillSetListSingleton::GetNextSubsetPosition(SetCountPosition& position) const {
    GetNextSubset(position.set, position.subset, &position.set, &position.subset);
    position.count = GetSubsetStartCount(position.set, position.subset, 0);
}

void DrillSetListSingleton::GetPreviousSubsetPosition(SetCountPosition& position) const {
    GetPreviousSubset(position.set, position.subset, &position.set, &position.subset);
    position.count = GetSubsetStartCount(position.set, position.subset, 0);
}

SetCountPosition DrillSetListSingleton::GetCurrentPosition() const {
    int subset = 0;
    const int set = GetCurrentSet(&subset);
    return SetCountPosition(set, subset, _currentCount);
}

// Counts both ends: each position stepped over is tested, and the subset of the end position is
// tested after the loop. With subsets A, halt, B, going from A to B gives 2. When the start is not
// before the end, only the end is looked at, so the answer is 0 or 1.
int DrillSetListSingleton::CountNonHaltSubsets(SetCountPosition from, const SetCountPosition& to) const {
    int count = 0;
    while (from.IsBefore(to)) {
        SetCountPosition next = from;
        GetNextSubsetPosition(next);
        if (next == from) {
            break;  // the drill's last subset: to's subset is counted below
        }
        if (!prv_IsHalt(from.set, from.subset)) {
            ++count;
        }
        from = next;
    }
    if (!prv_IsHalt(to.set, to.subset))
        ++count;
    return count;
}

// Starts at 1 because the starting subset counts too. Leaving the loop when the position stops
// changing prevents an endless loop if the end lies beyond the drill's last subset.
int DrillSetListSingleton::CountSubsetsInRange(SetCountPosition from, const SetCountPosition& to) const {
    int count = 1;
    while (from.IsBefore(to)) {
        const SetCountPosition before = from;
        GetNextSubsetPosition(from);
        if (from == before)
            break;
        ++count;
    }
    return count;
}

// The one route by which the place changes during editing and playback. It drops the form
// selection, clamps the set, works out the next count, stores the subset in the set, and then
// updates the dependants. While playing, the costly parts (performer positions, selection bounds,
// largest step, tool display) are skipped, since this runs at every count.
void DrillSetListSingleton::SetCurrentSetAndCount(int set, int count) {
    if (set == 0) {
        wxLogError("DrillSetListSingleton::SetCurrentSetAndCount: _currentSet should never be 0.");
        set = 1;
    }
    // While a tool is editing on the canvas the request is refused by replacing it with the
    // present place. The rest still runs, so the form selection is cleared and listeners are
    // notified even though the place stays put.
    if (ToolHandOver::Get().IsToolEditingCanvas()) {
        wxBell();
        set = _currentSet;
        count = _currentCount;
    }
    GetDrillSetAt(1);  // repairs an empty list before anything is looked up

    int oldSubset = 0;
    // The old place is read before _currentSet is overwritten; comparing against it later decides
    // whether forms are deselected and the selection bounds are reset.
    const int oldSet = GetCurrentSet(&oldSubset);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const bool playing = performers->IsPlaying();
    ClearFormSelection();
    EndFormHover();

    set = std::clamp(set, 1, GetNumberOfSets());
    _currentSet = set;
    DrillSet* drillSet = _setList[set - 1].get();
    int subset = 0;
    const int setCounts = drillSet->GetTotalCounts();
    // The last set is the drill's final picture and is held at count 0 whatever was asked. In
    // other sets a negative count or one at or past the end also falls back to 0. For 16 counts,
    // count 7 makes count 8 of the same set next, count 15 makes count 0 of the following set
    // next, and count 16 lands on 0.
    if (set != GetNumberOfSets() && count >= 0 && count < setCounts) {
        drillSet->GetCountOffsetInSubset(count, &subset);
        _currentCount = count;
        if (count == setCounts - 1) {
            _nextSet = set + 1;
            _nextCount = 0;
        } else {
            _nextSet = set;
            _nextCount = count + 1;
        }
    } else {
        _currentCount = 0;
        _nextSet = set;
        _nextCount = 0;
    }
    const bool changed = set != oldSet || subset != oldSubset;

    if (!playing && changed) {
        drillSet->DeSelectAllForms("");
    }
    // The set must know its current subset before the lines below run, because GetCurrentSet and
    // lookups for the current subset read it from there. Performers receive _currentCount, not the
    // count argument, since the argument may just have been rejected.
    drillSet->SetCurrentSubset(subset);
    performers->SetCurrentSetAndCountForAll(set, _currentCount);
    if (!playing) {
        performers->UpdateAllPositions();
    }
    RefreshTimeline();

    // RefreshTimeline returns early during playback without touching the read-outs, so this call
    // is what keeps set, count and time moving while playing.
    prv_ShowPlaceReadouts(set, subset, setCounts, *drillSet);

    if (!playing) {
        ToolHandOver::Get().UpdateToolDisplay();
        if (changed) {
            performers->UpdateSelectionBounds(true, true);
        }
        performers->RefreshLargestStep();
    }

    DrillListener::Notify([set](DrillListener& listener) { listener.OnCurrentSetChanged(set); });
}

void DrillSetListSingleton::DrawFocus(int renderMode) {
    // An empty list is left alone here, because GetDrillSetAt would log an error and create a set
    // merely because something was being drawn.
    if (!_setList.empty()) {
        GetDrillSetAt(cdz::kCurrentSet)->DrawFocus(renderMode);
    }
}

// A pair that doesn't exist is ignored and the place stays as it is. The offset is added to the
// subset's start without a limit of its own: it may run into the next subset, and past the end of
// the set SetCurrentSetAndCount goes back to count 0.
void DrillSetListSingleton::SetCurrentSetAndSubset(int set, int subset, int offset) {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    if (SubsetExists(set, subset)) {
        SetCurrentSetAndCount(set, GetSubsetStartCount(set, subset, 0) + offset);
    }
}

void DrillSetListSingleton::SetCountInCurrentSubset(int count) {
    int subset = 0;
    const int set = GetCurrentSet(&subset);
    SetCurrentSetAndCount(set, GetSubsetStartCount(set, subset, 0) + count);
}

// Past the set's last count this asks for set + 1, and at the end of the drill
// SetCurrentSetAndCount clamps that back to the last set. In the last set a step forward lands on
// count 0 again, so stepping stops there by itself.
void DrillSetListSingleton::StepCountForward() {
    const int set = GetCurrentSet();
    if (_currentCount + 1 < GetCountsForSet(set)) {
        SetCurrentSetAndCount(set, _currentCount + 1);
    } else {
        SetCurrentSetAndCount(set + 1, 0);
    }
}

void DrillSetListSingleton::StepCountBack() {
    const int set = GetCurrentSet();
    if (_currentCount > 0) {
        SetCurrentSetAndCount(set, _currentCount - 1);
    } else if (set > 1) {
        // Going back across a set border lands on the last count of the set before: for 16 counts
        // that is count 15. At set 1 count 0 nothing happens.
        SetCurrentSetAndCount(set - 1, GetCountsForSet(set - 1) - 1);
    }
}

void DrillSetListSingleton::SetTempo(float tempo, int set) {
    set = prv_ResolveSet(set);
    // Tempos are held between 40 and 300 for every caller, including ConvertJson, so a value of
    // 500 read from a file becomes 300. DrillSet::SetTempo itself applies no limit.
    tempo = std::clamp(tempo, 40.0f, 300.0f);
    if (prv_IsSet(set)) {
        _setList[set - 1]->SetTempo(tempo);
    }
    RefreshTimeline();
}

float DrillSetListSingleton::GetTempo(int set) const {
    set = prv_ResolveSet(set);
    return prv_IsSet(set) ? _setList[set - 1]->GetTempo() : 0.0f;
}

void DrillSetListSingleton::SetStartingSet(int n) {
    _startingSet = n;
    DrillListener::Notify([n](DrillListener& listener) { listener.OnStartingSetChanged(n); });
}

// Has two speeds. During playback it only moves the cursor, and scrolls if that is switched on.
// Otherwise it recalculates the timeline and rewrites the read-outs, so edits that change counts
// or tempos should end with this call.
void DrillSetListSingleton::RefreshTimeline() {
    if (PerformerListSingleton::GetInstance()->IsPlaying()) {
        if (_timeline) {
            _timeline->SetCurrentPosition(_currentSet, _currentCount);
            if (GlobalSettings::Instance()->IsAutoScroll()) {
                _timeline->KeepCursorVisible();
            }
        }
        return;
    }
    if (_timeline) {
        _timeline->CalculateSetAndCount();
        _timeline->UpdatePlaybackRange();
    }
    // Counts and tempos reach the timeline through here: the set, count and time read-outs follow them.
    if (prv_IsSet(_currentSet)) {
        const DrillSet& drillSet = *_setList[_currentSet - 1];
        prv_ShowPlaceReadouts(_currentSet, drillSet.GetCurrentSubset(), drillSet.GetTotalCounts(), drillSet);
    }
}

// The first subset has no label, since the set number alone names it. A halt is labelled by the
// word and uses up no letter, so with subsets 0, 1, halt, 3 the labels are empty, A, Halt, B. The
// arithmetic relies on GetNonHaltSubsetsUpTo giving 1 for A.
wxString DrillSetListSingleton::GetSubsetLabel(int set, int subset, bool longLabel) {
    if (subset == 0) {
        return wxString();
    }
    DrillSet* drillSet = GetDrillSetAt(set);
    const Subset* found = drillSet->GetSubset(subset);
    wxString label =
        found->IsHalt() ? wxString("Halt") : wxString(wxUniChar('A' - 1 + drillSet->GetNonHaltSubsetsUpTo(subset)));
    return longLabel ? " Subset " + label : label;
}

wxString DrillSetListSingleton::GetSetSubsetLabel(int set, int subset) {
    return wxString::Format("%i", _startingSet + set - 1) + GetSubsetLabel(set, subset, false);
}

// An override text on the subset wins. Otherwise the letter follows from the number of marks from
// the start of the drill up to and including this subset, so adding or removing a mark re-letters
// the ones after it. A place that doesn't exist is read as the drill's last subset, and a place
// before the first mark reads [Top].
wxString DrillSetListSingleton::GetRehearsalMarkText(int set, int subset) {
    if (set == cdz::kCurrentSet) {
        set = _currentSet;
        subset = _setList.empty() ? 0 : GetDrillSetAt(set)->GetCurrentSubset();
    } else if (subset == cdz::kCurrentSubset) {
        set = _currentSet;
        subset = GetDrillSetAt(set)->GetCurrentSubset();
    }
    if (!SubsetExists(set, subset)) {
        if (_setList.empty()) {
            return "[Top]";
        }
        set = GetNumberOfSets();
        subset = _setList.back()->GetSubsetCount() - 1;
    }
    const Subset* found = _setList[set - 1]->GetSubset(subset);
    if (found->GetRehearsalMarkOverride()) {
        return "[" + *found->GetRehearsalMarkOverride() + "]";
    }
    int marks = 0;
    for (int s = 1; s <= set; ++s) {
        const DrillSet* drillSet = _setList[s - 1].get();
        const int last = s == set ? subset : drillSet->GetSubsetCount() - 1;
        for (int u = 0; u <= last; ++u) {
            marks += drillSet->GetSubset(u)->HasRehearsalMark() ? 1 : 0;
        }
    }
    int m = marks - 1;
    if (m == -1) {
        return "[Top]";
    }
    const ProductionSegment* segment = _production != nullptr ? _production->GetSegmentAt(_production->GetCurrentSegment()) : nullptr;
    // The letters start at the current production segment's first letter, or at A without a
    // segment. With a start of D, the third mark has m = 2, which becomes 5 and prints F.
    m += (segment != nullptr ? segment->GetStartingRehearsalMarkLetter() : 'A') - 'A';
    wxString prefix;
    // Past Z a prefix letter is added for each 26 taken off. The 28th mark counted from A has m =
    // 27, which becomes prefix A and remainder 1, giving [AB].
    for (int k = 0; m > 25; ++k) {
        m -= 26;
        prefix += wxUniChar('A' + k);
    }
    return "[" + prefix + wxUniChar('A' + m) + "]";
}

bool DrillSetListSingleton::HasRehearsalMark(int set, int subset) {
    if (!SubsetExists(set, subset)) {
        wxLogError("DLS::HasRehearsalMark: Subset doesn't exist set=%i, subset=%i", set, subset);
        return false;
    }
    return _setList[set - 1]->GetSubset(subset)->HasRehearsalMark();
}

// Zero-based position of a subset in the whole drill, halts included. With sets of 4, 3 and 2
// subsets, set 3 subset 1 has index 4 + 3 + 1 = 8. GetSetAndSubsetFromIndex goes the other way, so
// the two must count alike.
int DrillSetListSingleton::GetRunningSubsetIndex(int set, int subset) const {
    int index = subset;
    for (int s = 1; s < set && s <= GetNumberOfSets(); ++s) {
        index += _setList[s - 1]->GetSubsetCount();
    }
    return index;
}

int DrillSetListSingleton::GetCurrentRunningSubsetIndex() const {
    const int subset = prv_IsSet(_currentSet) ? _setList[_currentSet - 1]->GetCurrentSubset() : 0;
    return GetRunningSubsetIndex(_currentSet, subset);
}

// Counts printed subsets rather than all of them, so page numbers and running subset indices drift
// apart as soon as halts are left out of print. Don't pass one where the other is expected.
int DrillSetListSingleton::GetPageNumber(int set, int subset) const {
    int page = 0;
    for (int s = 1; s < set && s <= GetNumberOfSets(); ++s) {
        page += _setList[s - 1]->GetPrintedSubsetCount();
    }
    return prv_IsSet(set) ? page + _setList[set - 1]->GetNonHaltSubsetsUpTo(subset) : page;
}

int DrillSetListSingleton::GetNumberOfPages() const {
    int pages = 0;
    for (const auto& drillSet : _setList) pages += drillSet->GetPrintedSubsetCount();
    return pages;
}

// Walks the sets with a running total: for sets of 4, 3 and 2 subsets, index 8 passes totals 4 and
// 7 and stops in set 3 at 8 - 7 = 1. An index past the end leaves both outputs as they were, so
// the caller should set them beforehand.
void DrillSetListSingleton::GetSetAndSubsetFromIndex(int index, int* set, int* subset) const {
    int before = 0;
    for (int s = 1; s <= GetNumberOfSets(); ++s) {
        const int total = before + _setList[s - 1]->GetSubsetCount();
        if (total > index) {
            *set = s;
            *subset = index - before;
            return;
        }
        before = total;
    }
}

// Same walk as GetSetAndSubsetFromIndex, but over printed subsets, and the set itself turns the
// page within it into a subset index. A page past the end leaves both outputs unchanged.
void DrillSetListSingleton::GetSetAndSubsetFromPage(int page, int* set, int* subset) const {
    int before = 0;
    for (int s = 1; s <= GetNumberOfSets(); ++s) {
        const int total = before + _setList[s - 1]->GetPrintedSubsetCount();
        if (total > page) {
            *set = s;
            _setList[s - 1]->GetPrintedSubset(page - before, subset);
            return;
        }
        before = total;
    }
}

// With append, or on an empty list, a plain set of the given counts is added and nothing else is
// updated; loading builds on that. Otherwise the new set goes in front of the given one, takes its
// length and tempo from its neighbour and ignores counts. A caller passing updatePerformers as
// false must bring the performers' records into line itself, as ConvertSubsetToSet does.
void DrillSetListSingleton::AddNewSet(int counts, int set, bool updatePerformers, bool append) {
    if (append || _setList.empty()) {
        auto added = std::make_unique<DrillSet>();
        added->SetCounts(counts);
        _setList.push_back(std::move(added));
        return;
    }
    if (set < 0) {
        set = _currentSet;
    }
    wxLogStatus("DLS::AddNewSet counts=%i, set=%i", counts, set);
    // A new set goes before an existing set; 0 is no set.
    set = std::clamp(set, 1, GetNumberOfSets());
    // The model is the set before the insertion point, or set 1 when inserting at the front.
    // Inserting at 2 into sets of 8 and 16 counts gives 8, 8, 16. The pointer stays good across
    // the insert, because the vector moves owners and not the sets themselves.
    const DrillSet* model = _setList[set > 1 ? set - 2 : 0].get();
    const int length = model->GetTotalCounts();
    auto owner = std::make_unique<DrillSet>();
    DrillSet* added = owner.get();
    added->SetTempo(model->GetTempo());
    const Subset* first = _setList[set - 1]->GetSubset(0);
    // These values go onto the fresh subset, which the swap below places at the head of the old
    // set. The old set therefore keeps its auxiliary point and pair after its own first subset,
    // with the forms in it, has gone to the new set.
    added->GetSubset(0)->SetAuxPoint(first->GetAuxPoint());
    added->GetSubset(0)->SetAuxPair(first->GetAuxPair());
    _setList.insert(_setList.begin() + (set - 1), std::move(owner));
    // After the insert the new set has number set and the old one set + 1. Swapping their first
    // subsets makes the new set show the picture the old one had at its start. It must come after
    // the insert, since the swap goes by set number.
    if (!SwapFirstSubsets(set, set + 1)) {
        wxLogError("DLS::AddNewSet Swaping first subsets failed");
    }
    added->SetCounts(length);
    if (updatePerformers) {
        // The performers need a record for the new set before form names can be moved between
        // records, so the insert has to come first.
        PerformerListSingleton::GetInstance()->InsertSetForAll();
        // The new set took the first subset of the set after it.
        prv_FollowFirstSubset(set + 1, set);
    }
    AdjustDrillFormNamesFrom(set);
    if (_timeline) {
        _timeline->CalculateAllTempos();
    }
}

void DrillSetListSingleton::prv_FollowFirstSubset(int from, int to) {
    // A new set's performers get a fresh record in front of the present set, except on the last
    // set, where they get one after it. Whichever record a performer's names of the first subset's
    // forms (and the staging row) stayed in, they go along to the record of the set that holds
    // those forms now, unless it names one already; the other record starts afresh.
    for (const std::shared_ptr<Performer>& performer : PerformerListSingleton::GetPerformerList()) {
        // A performer without a record on either side is skipped, and so is one whose target
        // record already names a form. Moving a name on top of another would cut that performer's
        // tie to the form it is in.
        PerformerSetData* source = performer->GetSetData(from);
        PerformerSetData* target = performer->GetSetData(to);
        if (source == nullptr || target == nullptr || !target->GetFormName(0).empty()) {
            continue;
        }
        target->SetFormName(source->GetFormName(0), 0);
        source->SetFormName(std::string(), 0);
    }
}

void DrillSetListSingleton::prv_RestageBullPen() {
    if (BullPen* pen = FieldView::Get().GetBullPen()) {
        pen->Restage();
    }
}

// Unlike AddNewSet, this doesn't swap first subsets: the old first set keeps its forms and becomes
// set 2 as a whole, so form names in the performers' records go from 1 to 2. _currentSet isn't
// shifted, so a current set of 3 now names the former set 2 until the caller moves the place.
void DrillSetListSingleton::PrependSet() {
    DrillSet* oldFirst = GetDrillSetAt(1);
    auto added = std::make_unique<DrillSet>();
    added->SetTempo(oldFirst->GetTempo());
    added->GetSubset(0)->SetAuxPoint(oldFirst->GetSubset(0)->GetAuxPoint());
    added->GetSubset(0)->SetAuxPair(oldFirst->GetSubset(0)->GetAuxPair());
    added->SetCounts(oldFirst->GetTotalCounts());
    _setList.insert(_setList.begin(), std::move(added));
    PerformerListSingleton::GetInstance()->InsertSetForAll();
    // The old first set, whole, is set 2 now (on a drill of one set the performers' first
    // records stayed in front all the same).
    prv_FollowFirstSubset(1, 2);
    AdjustDrillFormNamesFrom(2);
    prv_RestageBullPen();
    if (_timeline) {
        _timeline->CalculateAllTempos();
    }
}

// Refuses to delete the only set, which keeps the list from becoming empty. It deals with the sets
// alone: the performers' records have to be removed by the caller beforehand.
void DrillSetListSingleton::DeleteSet(int set) {
    if (GetNumberOfSets() < 2) {
        wxLogWarning("DLS::DeleteSet - Attempting to delete set when less than 2 sets.");
        return;
    }
    set = prv_ResolveSet(set);
    prv_RemoveSet(set, true);
    // The performers' records went first: the first set's are now those of the old set 2.
    if (set == 1) {
        prv_RestageBullPen();
    }
}

void DrillSetListSingleton::prv_RemoveSet(int set, bool trimLast) {
    set = prv_ResolveSet(set);
    if (!prv_IsSet(set) || GetNumberOfSets() < 2) {
        return;
    }
    const int count = GetNumberOfSets();
    // When the last set goes, the one before it becomes last, and trimLast has its subset list cut
    // back. ConvertSetToSubset passes false, because there the set before has just received the
    // subsets that must survive.
    if (set == count && trimLast) {
        _setList[set - 2]->ClearSubsetList(false);
    }
    _setList[set - 1].reset();
    _setList.erase(_setList.begin() + (set - 1));
    if (set <= GetNumberOfSets()) {
        // The sets behind the gap moved down by one, but their form names still carry the old
        // number. Lookups that take the set from a form's name would search the wrong set without
        // this.
        AdjustDrillFormNamesFrom(set);
    }
    if (_currentSet > GetNumberOfSets()) {
        _currentSet = GetNumberOfSets();
    }
    if (_currentSet == 0) {
        wxLogError("DrillSetListSingleton::DeleteSet: _currentSet should never be 0.");
        _currentSet = 1;
    }
    // Run even when _currentSet keeps its number, since that number may now name another set. It
    // refreshes subset, performers and read-outs for whichever set moved into the place.
    SetCurrentSetAndCount(_currentSet, 0);
    if (_timeline) {
        _timeline->CalculateAllTempos();
    }
    RefreshTimeline();
    if (_timeline) {
        _timeline->UpdatePlaybackRange();
    }
}

void DrillSetListSingleton::DeleteSubset(int set, int subset) {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    if (!SubsetExists(set, subset)) {
        return;
    }
    GetDrillSetAt(set)->MergeSubsetIntoPrevious(subset);
    AdjustDrillFormNamesFrom(set);
    RefreshTimeline();
}

void DrillSetListSingleton::SetCountsForSet(int set, int counts) {
    if (set == cdz::kCurrentSet || set > GetNumberOfSets()) {
        set = _currentSet;
    }
    if (!prv_IsSet(set)) {
        return;
    }
    _setList[set - 1]->SetCounts(counts);
    // The set may keep more counts than asked (each subset keeps at least one): the current
    // count goes to the last count the set really has.
    const int total = GetCountsForSet(set);
    // The current count must stay below the set's length. If a set at count 14 is cut from 16 to
    // 12 counts, the place moves to count 11.
    if (set == _currentSet && _currentCount >= total) {
        SetCurrentSetAndCount(_currentSet, total - 1);
    }
    if (_timeline && _timeline->IsUsingMusicTempo()) {
        _timeline->CalculateTempoForSet(set);
    }
    // The set may have kept more counts than asked (each subset keeps one): moves follow the set.
    PerformerListSingleton::GetInstance()->RepairMovesForAll(set, GetCountsForSet(set));
    RefreshTimeline();
}

// Moves the border between this set and the next while the next set's end stays where it was:
// cutting 16 to 12 with 8 counts following makes the next set 8 + 16 - 12 = 12. The next set is
// changed first, because the sum needs this set's old length. Set 1 is refused, and the last set
// simply takes the new length.
void DrillSetListSingleton::SetSetCountsKeepingNext(int set, int counts) {
    if (set == cdz::kCurrentSet || set > GetNumberOfSets()) {
        set = _currentSet;
    }
    if (set <= 1) {
        return;
    }
    if (set < GetNumberOfSets()) {
        SetCountsForSet(set + 1, GetCountsForSet(set + 1) + GetCountsForSet(set) - counts);
    }
    SetCountsForSet(set, counts);
    SetCurrentSetAndCount(set, 0);
}

// Shifts counts between two neighbouring subsets so the set keeps its total. With 8 and 8, moving
// the second start from 8 to 10 gives 10 and 6. No limit is applied here, so the caller must pick
// a start that leaves both subsets at least one count. Subset 0 can't be moved, as it starts with
// the set.
void DrillSetListSingleton::MoveSubsetStart(int newStartCount, int set, int subset) {
    set = prv_ResolveSet(set);
    if (!SubsetExists(set, subset) || subset < 1) {
        return;
    }
    DrillSet* drillSet = GetDrillSetAt(set);
    const int change = newStartCount - GetSubsetStartCount(set, subset, 0);
    Subset* before = drillSet->GetSubset(subset - 1);
    Subset* moved = drillSet->GetSubset(subset);
    before->SetCounts(before->GetCounts() + change);
    moved->SetCounts(moved->GetCounts() - change);
    SetCurrentSetAndSubset(set, subset, 0);
}

bool DrillSetListSingleton::IsCurrentCountSubsetStart() {
    return GetDrillSetAt(cdz::kCurrentSet)->IsSubsetStart(_currentCount);
}

// Joins a set onto the end of the one before it. The halt flag is put on its first subset before
// the move, so it travels along. Set 1 has nothing before it and is refused.
void DrillSetListSingleton::ConvertSetToSubset(int set, bool halt) {
    set = prv_ResolveSet(set);
    if (set <= 1 || !prv_IsSet(set)) {
        return;
    }
    SetCurrentSetAndCount(set, 0);
    _setList[set - 1]->GetSubset(0)->SetHalt(halt);
    DrillSet* previous = _setList[set - 2].get();
    // Read before the append: it is the index the first moved subset will have. If the previous
    // set has 2 subsets, k is 2, the performers are told 1 as the last subset already there, and
    // the place finally goes to subset 2.
    const int k = previous->GetSubsetCount();
    previous->AppendSubsetsFrom(*_setList[set - 1]);
    // The moved subsets stay with the previous set even when it becomes the last.
    prv_RemoveSet(set, false);
    if (_timeline) {
        _timeline->DeleteSetTime(set);
    }
    PerformerListSingleton::GetInstance()->ConvertSetToSubsetForAll(set, k - 1);
    AdjustDrillFormNamesFrom(set - 1);
    RefreshTimeline();
    SetCurrentSetAndSubset(set - 1, k, 0);
}

// Cuts a set in two at a subset's start. With set 2 split 8, 4, 4 and subset 1 chosen, total is 16
// and start is 8: set 2 keeps the 8, and a new set 3 takes 4 and 4. Subset 0 is refused, since
// nothing would remain in the old set.
void DrillSetListSingleton::ConvertSubsetToSet(int set, int subset) {
    set = prv_ResolveSet(set);
    subset = prv_ResolveSubset(set, subset);
    if (subset <= 0 || !SubsetExists(set, subset)) {
        return;
    }
    // The place first moves to the subset before the cut, which stays in the old set, so that set
    // is not left with a current subset it is about to lose. Lengths are read next, while the set
    // is still whole.
    SetCurrentSetAndSubset(set, subset - 1, 0);
    const int total = GetCountsForSet(set);
    const int start = GetSubsetStartCount(set, subset, 0);
    if (_timeline) {
        // The new set is reached where its subset began.
        _timeline->InsertSetTimeAt(set, start);
    }
    wxLogStatus("DLS::ConvertSubsetToSet");
    const bool last = set == GetNumberOfSets();
    if (last) {
        // No set follows to insert before: the new set is appended.
        auto added = std::make_unique<DrillSet>();
        added->SetTempo(_setList[set - 1]->GetTempo());
        added->SetCounts(total - start);
        _setList.push_back(std::move(added));
    } else {
        AddNewSet(total - start, set + 1, false, false);
    }
    PerformerListSingleton::GetInstance()->ConvertSubsetToSetForAll(set, subset, start);
    DrillSet* created = _setList[set].get();
    if (!last) {
        DrillSet* following = _setList[set + 1].get();
        std::unique_ptr<Subset> returning = created->DetachSubsetAt(0);
        Subset* returned = returning.get();
        const std::unique_ptr<Subset> fresh = following->ReplaceSubsetAt(0, std::move(returning));
        if (returned && fresh) {
            returned->SetCounts(fresh->GetCounts());
        }
    }
    // Replaces whatever the new set was created with by the real subsets from the cut onwards. It
    // must follow the hand-back above, or the following set's first subset would be destroyed with
    // the new set's contents.
    MoveSubsetsToNextSet(set, subset);
    AdjustDrillFormNamesFrom(set + 1);
    created->GetSubset(0)->SetHalt(false);
    if (_timeline) {
        _timeline->CalculateTempoForSet(set);
        _timeline->CalculateTempoForSet(set + 1);
    }
    SetCurrentSetAndCount(set + 1, 0);
}

// Exchanges the first subsets with their forms, but swaps the count values back, so each set keeps
// its own length. Between the first and the last ReplaceSubsetAt set a has no subset at its head,
// so nothing that looks up subsets may be put in between.
bool DrillSetListSingleton::SwapFirstSubsets(int a, int b) {
    if (!prv_IsSet(a) || !prv_IsSet(b) || !_setList[a - 1]->HasSubset(0) || !_setList[b - 1]->HasSubset(0)) {
        return false;
    }
    DrillSet* first = _setList[a - 1].get();
    DrillSet* second = _setList[b - 1].get();
    std::unique_ptr<Subset> firstOwner = first->ReplaceSubsetAt(0, nullptr);
    Subset* fromFirst = firstOwner.get();
    std::unique_ptr<Subset> secondOwner = second->ReplaceSubsetAt(0, std::move(firstOwner));
    Subset* fromSecond = secondOwner.get();
    first->ReplaceSubsetAt(0, std::move(secondOwner));
    const int counts = fromFirst->GetCounts();
    fromFirst->SetCounts(fromSecond->GetCounts());
    fromSecond->SetCounts(counts);
    return true;
}

// Empties the next set, destroying what it held, and then hands over the subsets from firstSubset
// on. Detaching at the same index each time keeps their order, because the later ones move down by
// one. firstSubset must be at least 1, so that the old set keeps its opening subset.
void DrillSetListSingleton::MoveSubsetsToNextSet(int set, int firstSubset) {
    if (!prv_IsSet(set) || !prv_IsSet(set + 1)) {
        return;
    }
    DrillSet* from = _setList[set - 1].get();
    DrillSet* to = _setList[set].get();
    while (to->GetSubsetCount() > 0) {
        to->DetachSubsetAt(to->GetSubsetCount() - 1);
    }
    while (from->GetSubsetCount() > firstSubset && firstSubset > 0) {
        to->AppendSubset(from->DetachSubsetAt(firstSubset));
    }
}

// A form's name carries its set number, and SelectForm and RemovePerformerFromFormByName find the
// set by parsing it. Call this with the first affected set after any change that renumbers sets or
// moves subsets between them.
void DrillSetListSingleton::AdjustDrillFormNamesFrom(int set) {
    wxLogStatus("DLS::AdjustDrillFormNamesFrom(set=%i)", set);
    for (int s = GetNumberOfSets(); s >= std::max(set, 1); --s) {
        _setList[s - 1]->RenameAllForms(s);
    }
}

// Exchanges a run of sets for another and returns the removed ones to the caller, who then owns
// them. Ranges are cut to fit: with 5 sets, first 4 and count 10 removes two, and first 6 removes
// none and appends. Form names, performers and timeline are left for the caller, and the list may
// end up empty.
std::vector<std::unique_ptr<DrillSet>> DrillSetListSingleton::ReplaceSetRange(int first, int count,
                                                                              std::vector<std::unique_ptr<DrillSet>> sets) {
    first = std::clamp(first, 1, GetNumberOfSets() + 1);
    count = std::clamp(count, 0, GetNumberOfSets() - first + 1);
    const auto begin = _setList.begin() + (first - 1);
    std::vector<std::unique_ptr<DrillSet>> removed(std::make_move_iterator(begin), std::make_move_iterator(begin + count));
    _setList.erase(begin, begin + count);
    _setList.insert(_setList.begin() + (first - 1), std::make_move_iterator(sets.begin()),
                    std::make_move_iterator(sets.end()));
    // A shorter list keeps the current set on one it holds until the caller moves on.
    if (_currentSet > GetNumberOfSets()) {
        _currentSet = std::max(GetNumberOfSets(), 1);
    }
    return removed;
}

void DrillSetListSingleton::SetHaltFlagsFromPerformers() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // Stops before the last set, which therefore keeps the halt flags it has.
    for (int s = 1; s < GetNumberOfSets(); ++s) {
        DrillSet* drillSet = _setList[s - 1].get();
        for (int i = 0; i < drillSet->GetSubsetCount(); ++i) {
            drillSet->GetSubset(i)->SetHalt(performers->IsSubsetStationary(s, i));
        }
    }
}

int DrillSetListSingleton::SplitSubsetAt(int set, int count) { return GetDrillSetAt(set)->SplitSubsetAt(count); }

void DrillSetListSingleton::ClearFormSelection() {
    // The stored pick goes as well, so a drag still under way stops moving anything. A caller that
    // clears the selection in the middle of handling a hit must set _pickNames again, as
    // ProcessFormHit does.
    _pickNames.clear();
    _pickForms.clear();
    for (int i = 0; i < _formSelection.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = _formSelection.GetFormAt(i)) {
            // Normal mode is set while the form can still be reached through the selection; once
            // removed, it would keep its edit handles on the canvas.
            form->SetNormalMode();
        }
    }
    _formSelection.RemoveAllForms();
    UpdateFormWidgets(true);
}

void DrillSetListSingleton::DeselectAllFormsExcept(const std::string& name) {
    if (_setList.empty()) {
        return;
    }
    GetDrillSetAt(cdz::kCurrentSet)->DeSelectAllForms(name);
    if (name.empty()) {
        _pickNames.clear();
        _formSelection.RemoveAllForms();
        return;
    }
    // Runs from the end because removing a form shifts the ones behind it. The set has already
    // dealt with the forms' modes, so whatever is still in edit mode is what stays selected.
    for (int i = _formSelection.GetFormCount() - 1; i >= 0; --i) {
        std::shared_ptr<Form> form = _formSelection.GetFormAt(i);
        if (form && !form->IsEditMode()) {
            _formSelection.RemoveForm(form->GetName());
        }
    }
}

// Returns false for a null form or one the selection won't take, and in that case the form's mode
// is left alone.
bool DrillSetListSingleton::AddFormToSelection(const std::shared_ptr<Form>& form) {
    if (!form || !_formSelection.AddForm(form)) {
        return false;
    }
    form->SetEditMode(true);
    UpdateFormWidgets(true);
    return true;
}

void DrillSetListSingleton::SelectForm(const std::string& name) {
    int set = 0;
    int subset = 0;
    int number = 0;
    Form::ParseFormName(name, set, subset, number);
    std::shared_ptr<Form> form = prv_IsSet(set) ? _setList[set - 1]->GetFormByName(name) : nullptr;
    if (!form) {
        wxLogError("DLS::SelectForm() Form doesn't exist.  Form name: %s", wxString::FromUTF8(name));
        return;
    }
    AddFormToSelection(form);
}

void DrillSetListSingleton::SelectAllFormsInSubset(int set, int subset) {
    _formSelection.RemoveAllForms();
    if (Subset* found = GetSubset(set, subset)) {
        for (const std::shared_ptr<Form>& form : found->GetForms()) {
            _formSelection.AddForm(form);
        }
    }
    SetSelectedFormsEditMode();
}

// Edit handles are shown when exactly one form is selected. With several, each form's own editing
// is switched off and the shared rotate handle serves them together.
void DrillSetListSingleton::SetSelectedFormsEditMode() {
    for (int i = 0; i < _formSelection.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = _formSelection.GetFormAt(i)) {
            form->SetEditMode(_formSelection.GetFormCount() == 1);
        }
    }
    UpdateFormWidgets(true);
}

void DrillSetListSingleton::RemoveFormFromSelection(const std::shared_ptr<Form>& form) {
    if (form) {
        _formSelection.RemoveForm(form->GetName());
    }
    UpdateFormWidgets(true);
}

bool DrillSetListSingleton::HasFormInEditMode() {
    return !_setList.empty() && GetDrillSetAt(cdz::kCurrentSet)->HasFormInEditMode();
}

// A single form lends its own rotate handle, angle included. For several forms the shared handle
// goes to the grid point nearest the middle of their common box. Pass false during a drag, so the
// angle built up so far isn't thrown away.
void DrillSetListSingleton::UpdateFormWidgets(bool resetRotate) {
    if (_formSelection.GetFormCount() == 1) {
        if (WidgetRotate* own = _formSelection.GetFirstWidgetRotate()) {
            _rotateHandle = *own;
            return;
        }
    }
    Extents box;
    _formSelection.AddToExtents(box);
    if (!box.IsEmpty()) {
        const VECTOR3 centre = FieldView::Get().SnapToGrid(box.GetCentre());
        _rotateHandle.SetCentre(VECTOR2(centre[0], centre[1]));
    }
    if (resetRotate) {
        _rotateHandle.SetAngle(0.0);
    }
}

void DrillSetListSingleton::SelectFormsInRect(const WidgetExpand& rect) {
    ClearFormSelection();
    GetDrillSetAt(cdz::kCurrentSet)->CollectFormsInRect(rect, _formSelection);
    SetSelectedFormsEditMode();
}

void DrillSetListSingleton::DeleteFormsOfSubset(int set, int subset) {
    SelectAllFormsInSubset(set, subset);
    DeleteSelectedForms();
}

void DrillSetListSingleton::MoveSelectedForms(const VECTOR3& offset) {
    _formSelection.MoveAllBy(offset);
    _rotateHandle.MoveBy(offset);
    UpdateFormWidgets(false);
}

void DrillSetListSingleton::FlipSelectedForms(int axis) {
    if (_formSelection.GetFormCount() == 0 || (axis != 0 && axis != 1)) {
        return;
    }
    _formSelection.Flip(axis);
    // The shared handle's old angle no longer fits the mirrored forms.
    UpdateFormWidgets(true);
}

// Names read from the outside in: the kind of thing hit, then the form's index in the current
// subset, then the part within the form. A hit on a form first selects the performers in it,
// whichever tool is active; selecting and editing the form itself happens in forms mode alone.
// Control adds to what is selected instead of replacing it.
void DrillSetListSingleton::ProcessFormHit(int count, const std::vector<int>& names) {
    const bool control = FieldView::Get().GetModifiers() == wxMOD_CONTROL;
    if (names.size() >= 2 && names[0] == Form::PICK_FORM) {
        if (std::shared_ptr<Form> form = prv_CurrentSubsetForm(names[1]); form && form->GetPerformerCount() > 0) {
            PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
            if (!control) {
                performers->ClearSelection();
            }
            // GetPerformerGroup hands over a group that the caller must delete, so it is held here
            // until the selection has taken the performers from it.
            std::unique_ptr<PerformerGroup> group(form->GetPerformerGroup());
            performers->SelectGroup(group.get(), false);
            performers->UpdateSelectionBounds(true, true);
            UpdateFormWidgets(true);
        }
    }
    if (ToolHandOver::Get().GetToolMode() != cdz::kToolModeForms) {
        return;
    }
    _pickNames = names;
    if (names.size() >= 2 && names[0] == Form::PICK_FORM) {
        std::shared_ptr<Form> form = prv_CurrentSubsetForm(names[1]);
        if (!form) {
            return;
        }
        const std::string name = form->GetName();
        if (HasFormInEditMode() && !control) {
            DeselectAllFormsExcept(name);
        }
        if (!_formSelection.GetGroup()->Contains(name)) {
            if (!control) {
                ClearFormSelection();
                // ClearFormSelection has just emptied the stored pick, and without this the drag
                // that follows would find nothing to move.
                _pickNames = names;
            }
            AddFormToSelection(form);
        }
        // So that the drag that may follow can be undone.
        EditRecorder::Get().RecordFormChange(form);
        // The first two names have served to find the form, which expects only its own part of the
        // hit. The count is reduced to match and kept from going negative. The change was recorded
        // before this, because handling the pick may already alter the form.
        const std::vector<int> rest(names.begin() + 2, names.end());
        form->HandlePick(static_cast<unsigned int>(std::max(count - 2, 0)), rest);
        form->SetEditMode(_formSelection.GetFormCount() == 1);
        UpdateFormWidgets(true);
    } else if (!names.empty() && names[0] == Form::PICK_ROTATE_WIDGET && !control) {
        GenerateUndoForSelectedForms();
    }
}

void DrillSetListSingleton::GenerateUndoForSelectedForms() {
    if (_formSelection.GetFormCount() == 0) {
        wxLogDebug("DrillSetListSingleton::GenerateUndoForSelectedForms: No forms selected");
        return;
    }
    EditRecorder::Get().RecordFormsChange(&_formSelection);
}

// Remembers the names even when they point to no form, so that EndFormHover later knows what, if
// anything, was under the mouse.
void DrillSetListSingleton::ProcessFormHover(int /*count*/, const std::vector<int>& names) {
    _pickForms = names;
    if (names.size() >= 2 && names[0] == Form::PICK_FORM) {
        if (std::shared_ptr<Form> form = prv_CurrentSubsetForm(names[1])) {
            form->OnMouseOver(static_cast<int>(names.size()), names);
        }
    }
}

// Returns null for an index the current subset doesn't hold. Stored hover and drag names can
// outlive the form they pointed to, so callers must test the result.
std::shared_ptr<Form> DrillSetListSingleton::prv_CurrentSubsetForm(int index) {
    const Subset* subset = _setList.empty() ? nullptr : GetDrillSetAt(cdz::kCurrentSet)->GetSubset(cdz::kCurrentSubset);
    if (subset == nullptr || index < 0 || index >= static_cast<int>(subset->GetForms().size())) {
        return nullptr;
    }
    return subset->GetForms()[index];
}

void DrillSetListSingleton::DragSelection(double x, double y) {
    if (_pickNames.empty() || ToolHandOver::Get().GetToolMode() != cdz::kToolModeForms) {
        return;
    }
    const int nameCount = static_cast<int>(_pickNames.size());
    const int part = nameCount >= 2 ? _pickNames[1] : 0;
    const VECTOR3 point(static_cast<float>(x), static_cast<float>(y), 0.0f);
    if (_pickNames[0] == Form::PICK_FORM) {
        // The form is looked up again at each drag step, by its index in the current subset,
        // rather than kept as a pointer. A form that has gone in the meantime makes the step do
        // nothing.
        if (std::shared_ptr<Form> form = prv_CurrentSubsetForm(part)) {
            form->MovePickedPoint(x, y, nameCount, _pickNames);
        }
        UpdateFormWidgets(false);
    } else if (_pickNames[0] == Form::PICK_EXPAND_WIDGET) {
        const VECTOR2 flat(point[0], point[1]);
        _formSelection.ExpandAll(_expandHandle, flat, part);
        _expandHandle.Drag(point, part);
        _formSelection.ExpandAll(_expandHandle, flat, part);
    } else if (_pickNames[0] == Form::PICK_ROTATE_WIDGET) {
        // Moving the handle's centre snaps to the grid, while turning follows the mouse freely so
        // that the angle isn't forced into jumps. A copy of the handle is kept from before the
        // drag, because the forms turn relative to where it stood then.
        const VECTOR3 target = part == WidgetRotate::PICK_CENTRE ? FieldView::Get().SnapToGrid(point) : point;
        const WidgetRotate before = _rotateHandle;
        const double angle = _rotateHandle.Drag(target, part);
        _formSelection.RotateAll(before, VECTOR2(target[0], target[1]), part, angle);
    }
}

void DrillSetListSingleton::CopySelectionToClipboard() {
    // With nothing selected the clipboard keeps its earlier contents rather than being emptied.
    if (_formSelection.GetFormCount() > 0) {
        _formClipboard.CloneFormsFrom(_formSelection);
    }
}

void DrillSetListSingleton::CopyFormsOfSubset(int set, int subset) {
    SelectAllFormsInSubset(set, subset);
    SetClipboardFrom(_formSelection);
}

// Clones the clipboard's forms into the current subset, so the same clipboard can be pasted again.
// With a record, the caller gathers the undo information over several pastes; without one, this
// paste is recorded as a step of its own. Returns the new forms, or an empty list when there was
// nothing to paste or no set.
std::vector<std::shared_ptr<Form>> DrillSetListSingleton::PasteForms(FormPasteRecord* record) {
    std::vector<std::shared_ptr<Form>> pasted;
    if (IsClipboardEmpty() || _setList.empty()) {
        return pasted;
    }
    DrillSet* set = GetDrillSetAt(cdz::kCurrentSet);
    for (int i = 0; i < _formClipboard.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = _formClipboard.GetFormAt(i)) {
            std::shared_ptr<Form> copy = form->Clone();
            set->AddForm(copy);
            pasted.push_back(copy);
        }
    }
    // Adding a form selects it alone: the whole paste becomes the selection.
    FormPod pod;
    for (const std::shared_ptr<Form>& form : pasted) {
        _formSelection.AddForm(form);
        pod.AddForm(form);
    }
    if (record) {
        record->AddForms(&pod);
    } else {
        int subset = 0;
        const int setNumber = GetCurrentSet(&subset);
        EditRecorder::Get().RecordFormsPasted(setNumber, subset, &pod, true);
    }
    SetSelectedFormsEditMode();
    return pasted;
}

std::string DrillSetListSingleton::CopyFormEmpty(const std::string& name, int fromSet, int fromSubset, int toSet,
                                                 int toSubset) {
    return prv_CopyForm(name, fromSet, fromSubset, toSet, toSubset, false, "DLS::CopyFormEmpty form does NOT exist");
}

std::string DrillSetListSingleton::CopyFormNonEmpty(const std::string& name, int fromSet, int fromSubset, int toSet,
                                                    int toSubset) {
    return prv_CopyForm(name, fromSet, fromSubset, toSet, toSubset, true, "DLS::CopyFormNonEmpty form does NOT exist");
}

// Returns the copy's final name, or an empty string when a place or the form doesn't exist. As a
// side effect both sets are left with the given subsets as their current ones, because finding and
// adding a form work on a set's current subset.
std::string DrillSetListSingleton::prv_CopyForm(const std::string& name, int fromSet, int fromSubset, int toSet,
                                                int toSubset, bool keepPerformers, const char* missing) {
    if (!SubsetExists(fromSet, fromSubset) || !SubsetExists(toSet, toSubset)) {
        return std::string();
    }
    DrillSet* from = _setList[fromSet - 1].get();
    from->SetCurrentSubset(fromSubset);
    std::shared_ptr<Form> form = from->GetFormByName(name);
    if (!form) {
        wxLogStatus("%s", missing);
        return std::string();
    }
    std::shared_ptr<Form> copy = form->Clone();
    if (!keepPerformers) {
        copy->RemoveAllPerformers(false);
    }
    DrillSet* to = _setList[toSet - 1].get();
    to->SetCurrentSubset(toSubset);
    to->AddForm(copy);
    // Adding names and selects by the current set: a copy into another set takes
    // that set's name, and the selection keeps to the current subset.
    if (toSet != _currentSet) {
        to->RenameAllForms(toSet);
        RemoveFormFromSelection(copy);
        copy->SetNormalMode();
    }
    // Read only now, because the renaming above may have changed the name the copy had when it was
    // added.
    return copy->GetName();
}

bool DrillSetListSingleton::SaveSelectedFormsTo(const wxString& path, wxString& error) {
    FormPod forms;
    forms.CloneFormsFrom(_formSelection);
    return FormsFile::Write(forms, path, error);
}

void DrillSetListSingleton::SaveSelectedForms() {
    wxLogStatus("DLS::SaveSelectedForms");
    if (_formSelection.GetFormCount() == 0) {
        return;
    }
    const wxString path =
        PromptService::Get().ChooseFile(_("Save Forms"), cdz::misc::GetFormsDir(true), wxString(),
                                        _("Cadenzia Forms (*.frm)|*.frm|All Files (*.*)|*.*"),
                                        PromptService::kSaveFile | PromptService::kAskBeforeOverwrite);
    if (path.empty()) {
        return;
    }
    wxString error;
    if (!SaveSelectedFormsTo(path, error)) {
        wxLogError("DLS::SaveSelectedForms could not write '%s': %s", path, error);
        PromptService::Get().ShowMessage(_("The forms could not be saved.") + "\n" + error, _("Save Forms"),
                                         wxOK | wxICON_ERROR);
    }
}

bool DrillSetListSingleton::LoadFormsFrom(const wxString& path, wxString& error) {
    FormPod read;
    // The file is read into a separate pod first, so a failed read leaves selection, clipboard and
    // drill as they were.
    if (!FormsFile::Read(read, path, error)) {
        return false;
    }
    ClearFormSelection();
    for (int i = 0; i < read.GetFormCount(); ++i) {
        _formSelection.AddForm(read.GetFormAt(i));
    }
    // The forms reach the drill by way of the clipboard, so that PasteForms does the naming,
    // selecting and undo recording. The clipboard's earlier contents are replaced by this.
    CopySelectionToClipboard();
    // The read forms only passed through the selection: they belong to no subset.
    _formSelection.RemoveAllForms();
    PasteForms();
    return true;
}

void DrillSetListSingleton::LoadFormsFile() {
    const wxString path =
        PromptService::Get().ChooseFile(_("Choose Forms To Open"), cdz::misc::GetFormsDir(true), wxString(),
                                        _("Cadenzia Forms (*.frm)|*.frm|All Files (*.*)|*.*"),
                                        PromptService::kOpenFile | PromptService::kFileMustExist);
    if (path.empty()) {
        return;
    }
    wxBusyCursor busy;
    wxString error;
    if (!LoadFormsFrom(path, error)) {
        wxLogError("DLS::LoadFormsFile could not read '%s': %s", path, error);
        PromptService::Get().ShowMessage(_("The forms file could not be read.") + "\n" + error, _("Load Forms"),
                                         wxOK | wxICON_ERROR);
    }
}

// The set and subset come from the form's name, so the name must be up to date with the set
// numbering. The set is switched to that subset and stays there, since its own removal works from
// the current one.
void DrillSetListSingleton::RemovePerformerFromFormByName(const std::string& formName,
                                                          const std::string& performerName) {
    wxLogStatus("DLS::RemovePerformerFromFormByName formName=%s, performerName=%s", wxString::FromUTF8(formName),
                wxString::FromUTF8(performerName));
    int set = 0;
    int subset = 0;
    int number = 0;
    Form::ParseFormName(formName, set, subset, number);
    if (!prv_IsSet(set)) {
        return;
    }
    DrillSet* drillSet = _setList[set - 1].get();
    if (drillSet->HasSubset(subset)) {
        drillSet->SetCurrentSubset(subset);
    }
    drillSet->RemovePerformerFromFormByName(formName, performerName);
}

// The hovered form, if it is still there, gets its mouse-leave.
void DrillSetListSingleton::EndFormHover() {
    // The stored index is looked up in whichever subset is current at this moment, so this has to
    // run before the place changes; afterwards the same index could name a different form.
    if (_pickForms.size() >= 2 && _pickForms[0] == Form::PICK_FORM) {
        if (std::shared_ptr<Form> form = prv_CurrentSubsetForm(_pickForms[1])) {
            form->OnMouseLeave();
        }
    }
    _pickForms.clear();
}

void DrillSetListSingleton::SetPositionText(const wxString& x, const wxString& y) {
    prv_ShowReadout(DrillListener::Readout::PositionX, x);
    prv_ShowReadout(DrillListener::Readout::PositionY, y);
}

void DrillSetListSingleton::SetScaleText(const wxString& text) { prv_ShowReadout(DrillListener::Readout::Scale, text); }

void DrillSetListSingleton::SetSelectedCountText(const wxString& text) {
    prv_ShowReadout(DrillListener::Readout::SelectedCount, text);
    RefreshTimeline();
}

void DrillSetListSingleton::SetSetText(const wxString& text) { prv_ShowReadout(DrillListener::Readout::Set, text); }

void DrillSetListSingleton::SetTempoText(const wxString& text) { prv_ShowReadout(DrillListener::Readout::Tempo, text); }

void DrillSetListSingleton::prv_TranslateReadoutWords() {
    const int generation = cdz::InterfaceLanguageGeneration();
    // Comparing the generation number makes this cheap enough to call at every read-out. When the
    // language has changed, the kept largest-step texts go too, since they contain the old
    // translated words.
    if (_readoutWords.generation == generation) {
        return;
    }
    _readoutWords.generation = generation;
    _readoutWords.set = _("Set:");
    _readoutWords.count = _("Count:");
    _readoutWords.tempo = _("Tempo:");
    _readoutWords.largestStep = _("Largest Step: ");
    _largestStepReadouts.clear();
}

// Texts seen before are reused instead of being built again. When 256 are kept, all are dropped
// before the next is added, which keeps the map from growing without end during long editing.
void DrillSetListSingleton::SetLargestStepText(const std::string& text) {
    prv_TranslateReadoutWords();
    auto kept = _largestStepReadouts.find(text);
    if (kept == _largestStepReadouts.end()) {
        if (_largestStepReadouts.size() >= kDslKeptStepReadouts) {
            _largestStepReadouts.clear();
        }
        kept = _largestStepReadouts.emplace(text, _readoutWords.largestStep + wxString::FromUTF8(text)).first;
    }
    prv_ShowReadout(DrillListener::Readout::LargestStep, kept->second);
}

// Splits by division: 83456 ms gives 83456 / 60000 = 1 minute, 83 % 60 = 23 seconds and 456, so
// 01:23:456. The sign is taken off first so that the remainders stay positive, and -500 reads
// -00:00:500. The result is the length, or negative when the buffer is too small, which callers
// must check.
int DrillSetListSingleton::FormatShowTime(long long milliseconds, wchar_t* text, int size) {
    // As wxTimeSpan formats "%M:%S:%l": whole minutes, then seconds and milliseconds within them.
    const bool negative = milliseconds < 0;
    const long long span = negative ? -milliseconds : milliseconds;
    return std::swprintf(text, static_cast<size_t>(size), L"%ls%02lld:%02lld:%03lld", negative ? L"-" : L"",
                         span / 60000, span / 1000 % 60, span % 1000);
}

void DrillSetListSingleton::prv_ShowPlaceReadouts(int set, int subset, int setCounts, const DrillSet& drillSet) {
    // Written in place into kept strings: playback rewrites them at every count and must not allocate.
    prv_TranslateReadoutWords();
    wchar_t label[16] = L"";
    if (subset != 0) {
        const Subset* found = drillSet.GetSubset(subset);
        if (found->IsHalt()) {
            std::wcscpy(label, L"Halt");
        } else {
            label[0] = static_cast<wchar_t>(L'A' - 1 + drillSet.GetNonHaltSubsetsUpTo(subset));
            label[1] = L'\0';
        }
    }
    wchar_t text[160];
    // With starting set 10, set 3 shows as 10 + 3 - 1 = 12. The casts matter: wc_str may return a
    // buffer object, which can't be passed through variable arguments, and its pointer is good
    // until the end of this call. A failed write gives a negative length, which is turned into an
    // empty text.
    int length = std::swprintf(text, std::size(text), L"%ls %d%ls         %ls %d/%d",
                               static_cast<const wchar_t*>(_readoutWords.set.wc_str()), _startingSet + set - 1, label,
                               static_cast<const wchar_t*>(_readoutWords.count.wc_str()), _currentCount, setCounts);
    _setReadout.assign(text, static_cast<size_t>(std::max(length, 0)));
    prv_ShowReadout(DrillListener::Readout::Set, _setReadout);

    if (_timeline) {
        length = FormatShowTime(_timeline->GetCurrentTime(), text, static_cast<int>(std::size(text)));
        // The tempo is appended behind the time with the space that remains, so it is left out
        // when the time could not be written.
        if (length > 0) {
            length += std::swprintf(text + length, std::size(text) - static_cast<size_t>(length), L"   %ls %3.1f",
                                    static_cast<const wchar_t*>(_readoutWords.tempo.wc_str()),
                                    static_cast<double>(drillSet.GetTempo()));
        }
    } else {
        length = std::swprintf(text, std::size(text), L"00:00:00   %ls 0",
                               static_cast<const wchar_t*>(_readoutWords.tempo.wc_str()));
    }
    _tempoReadout.assign(text, static_cast<size_t>(std::max(length, 0)));
    prv_ShowReadout(DrillListener::Readout::Tempo, _tempoReadout);
}

void DrillSetListSingleton::prv_ShowReadout(DrillListener::Readout readout, const wxString& text) {
    DrillListener::ShowReadout(readout, text);
}

// Load reads these two in the same order, so a change here needs a matching change there and a new
// class version.
void DrillSetListSingleton::Save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    ar << _startingSet;
    ar << cdz::files::PointerListRecord<DrillSet>(_setList);
}

// Replaces the list with the one in the file. Files of version 0 hold no starting set, so 1 is
// used for them.
void DrillSetListSingleton::Load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    prv_DeleteSets();
    if (version >= 1) {
        ar >> _startingSet;
    } else {
        _startingSet = 1;
    }
    // A read that fails part way, a file with a set missing or one beyond what
    // a drill holds leaves no half-read list behind: no set, rather than empty
    // places among sets.
    try {
        cdz::files::PointerListRecord<DrillSet> record(_setList);
        ar >> record;
        if (std::find(_setList.begin(), _setList.end(), nullptr) != _setList.end()) {
            throw cdz::files::ArchiveLimitError("the file holds a set that is missing");
        }
        cdz::files::CheckLimit(static_cast<long long>(_setList.size()), 0, cdz::files::ArchiveLimits::kMostSets,
                               "sets");
        // Added up as long long, because the sum and the product with the number of performers may
        // exceed an int. The performer count is whatever the performer list holds at this moment,
        // so the position limit has meaning only for performers loaded before the sets.
        long long counts = 0;
        for (const auto& set : _setList) counts += set->GetTotalCounts();
        cdz::files::CheckLimit(counts, 0, cdz::files::ArchiveLimits::kMostCounts, "counts in the drill");
        const long long performers = PerformerListSingleton::GetInstance()->GetPerformerCount();
        cdz::files::CheckLimit(counts * performers, 0, cdz::files::ArchiveLimits::kMostPositions,
                               "positions (counts times performers)");
    } catch (...) {
        // The error goes on to the caller after the clean-up, so a caller that catches it finds an
        // empty list and must put a drill in place.
        prv_DeleteSets();
        throw;
    }
    // The old place is kept when the loaded drill has a set of that number. Otherwise it returns
    // to the start, so that no later lookup begins from a set that isn't there.
    if (!prv_IsSet(_currentSet)) {
        _currentSet = 1;
        _currentCount = 0;
    }
}

// Must run after Load, as it walks the loaded sets and reads one block of forms for each in list
// order. Newer drills have no such block and nothing is read, which keeps the archive at the right
// position for what follows.
void DrillSetListSingleton::LoadLegacyForms(cdz::files::CheckedTextIArchive& ar) {
    if (drillVersion >= 0.9f) {
        return;
    }
    for (const auto& set : _setList) {
        Subset* subset = set->GetSubset(cdz::kCurrentSubset);
        subset->DeleteForms();
        int count = 0;
        ar >> count;
        cdz::files::CheckLimit(count, 0, cdz::files::ArchiveLimits::kMostForms, "forms in a set");
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<Form> form = Form::LoadThisForm(ar, 0);
            // Numbered by place as the editor numbers them: the set's renaming keeps
            // only the number, and two forms of one name would not both be kept.
            form->SetName("Form " + std::to_string(i));
            // Added directly to the subset and not through the set's AddForm, which would also
            // select each form as it is loaded.
            subset->GetForms().push_back(form);
            form->UpdateWidgets(true);
        }
    }
}

void DrillSetListSingleton::EmitJson(JsonValue& root) const {
    JsonValue setData = JsonValue::array();
    for (size_t i = 0; i < _setList.size(); ++i) {
        _setList[i]->EmitJson(setData, static_cast<unsigned int>(i));
    }
    root["setData"] = setData;
}

// Builds each set as one long subset and then splits it, since a set is created from a total
// count. Anything but an array leaves the drill without sets, because the old ones are deleted
// first. A set without subsets gets 8 counts.
void DrillSetListSingleton::ConvertJson(const JsonValue& setData) {
    prv_DeleteSets();
    if (!setData.is_array()) {
        wxLogError("DrillSetListSingleton::ConvertJson setData is not an array");
        return;
    }
    for (const JsonValue& setObject : setData) {
        const JsonValue subsets = setObject.contains("subsets") ? setObject["subsets"] : JsonValue::array();
        std::vector<int> counts;
        for (const JsonValue& subset : subsets) {
            // A subset lasts at least one count, whatever the file says.
            const int c = subset.contains("counts") && subset["counts"].is_number() ? subset["counts"].get<int>() : 1;
            counts.push_back(std::max(c, 1));
        }
        if (counts.empty())
            counts.push_back(8);
        int total = 0;
        for (int c : counts) total += c;

        AddNewSet(total, -1, false, true);
        const int setNumber = GetNumberOfSets();
        if (setObject.contains("tempo") && setObject["tempo"].is_number()) {
            SetTempo(cdz::misc::GetJsonNumber(setObject["tempo"]), setNumber);
        }
        int start = 0;
        // Splits at the running start counts: 8, 4 and 4 make a set of 16 that is split at 8 and
        // then at 12. The last subset is what remains and needs no split of its own.
        for (size_t i = 0; i + 1 < counts.size(); ++i) {
            start += counts[i];
            SplitSubsetAt(setNumber, start);
        }
        DrillSet* set = _setList.back().get();
        // Limited by both lists, since a split may not have produced a subset for each entry in
        // the file.
        for (size_t i = 0; i < subsets.size() && static_cast<int>(i) < set->GetSubsetCount(); ++i) {
            set->GetSubset(static_cast<int>(i))->ConvertJson(subsets[i]);
        }
    }
}

// ---- Drawing and deleting on the field canvas ----

// A form hit reads [201, index]; the rotate handle of selected forms (902) is drawn here once it can draw.
void DrillSetListSingleton::DrawForms(unsigned int renderMode) {
    Painter& painter = Painter::Get();
    DrillSet* set = GetDrillSetAt(cdz::kCurrentSet);
    if (set == nullptr || !GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowForms()) {
        return;
    }
    // PushName and PopName must stay paired: an early return placed between them would leave an
    // extra name on the stack and shift the names of every later hit.
    painter.PushName(909);
    painter.LoadName(201);
    set->DrawForms(static_cast<int>(renderMode), _drawOptions);
    painter.PopName();
}

void DrillSetListSingleton::DrawCurrentSet(unsigned int renderMode) {
    const int current = GetCurrentSet();
    // GetCurrentSet answers 1 even for an empty list, so the number is checked against the list
    // before it is used as an index.
    if (current < 1 || current > static_cast<int>(_setList.size()) || _setList[current - 1] == nullptr) {
        return;
    }
    DrillSet* set = _setList[current - 1].get();
    set->DrawFocus(static_cast<int>(renderMode));
    set->GetSubset(cdz::kCurrentSubset)->DrawGroupHighlights(static_cast<int>(renderMode));
}

// The forms are gathered and recorded for undo before they are removed, since afterwards the
// selection can no longer name them. The last argument tells the recorder that this is a removal,
// where PasteForms passes true.
void DrillSetListSingleton::DeleteSelectedForms() {
    if (_setList.empty()) {
        return;
    }
    int subset = 0;
    const int set = GetCurrentSet(&subset);
    FormPod deleted;
    deleted.GetGroup()->SetIsCopy(true);
    deleted.GetGroup()->SetTrackMembership(false);
    for (int i = 0; i < _formSelection.GetFormCount(); ++i) {
        deleted.AddForm(_formSelection.GetFormAt(i));
    }
    EditRecorder::Get().RecordFormsPasted(set, subset, &deleted, false);
    GetDrillSetAt(cdz::kCurrentSet)->RemoveSelectedForms();
    _formSelection.RemoveAllForms();
    DeselectAllFormsExcept("");
    UpdateFormWidgets(true);
}

// The canvas's form hits and drags go through the form selection, so that a drag after
// a form pick moves the picked point (the line and circle tools rely on it).
void DrillSetListSingleton::ProcessFormHit(int count, const int* names) {
    const std::vector<int> record(names, names + count);
    ProcessFormHit(count, record);
    _pickNames = record;
}

void DrillSetListSingleton::DragForms(double x, double y) {
    _formDragPoint = VECTOR3(float(x), float(y), 0.0f);
    DragSelection(x, y);
}

void DrillSetListSingleton::SelectFormsInBox(const WidgetExpand& box) {
    // Without a set there are no forms to catch, and going on would make GetDrillSetAt create one.
    if (!_setList.empty()) {
        SelectFormsInRect(box);
    }
}

void DrillSetListSingleton::SetFormHover(int count, const int* names) {
    ProcessFormHover(count, std::vector<int>(names, names + count));
}

void DrillSetListSingleton::ClearFormHover() { EndFormHover(); }
