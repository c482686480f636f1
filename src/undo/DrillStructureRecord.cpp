/*
 * Keeps earlier states of the drill for undo, either whole as text records or as a run of sets
 * held as objects with a little data about the sets behind it. In both forms SwapWithDrill first
 * takes down what the drill holds now, then puts the kept state back, and finally becomes the
 * record of what it replaced, so the next call reverses the last. Performers are matched by name,
 * and set numbers start at 1. Forms that are replaced or dropped must first be told not to release
 * their performers, which the drill's other forms hold by then.
 */
#include "undo/DrillStructureRecord.h"

#include "undo/RecordPool.h"
#include "undo/SetRangeRecord.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/Form.h"
#include "motion/CountEventChanges.h"
#include "motion/CountEventKinds.h"
#include "motion/MotionObject.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <wx/log.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <unordered_map>

size_t DrillStructureRecord::GetSharedSize() { return RecordPool::Get().GetSize(); }

// The records of a performer are stored in set order, so the record of set n is at index n - 1.
// They are filed under the performer's name, so two performers of one name would share a list.
void DrillStructureRecord::Capture() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _sets = RecordPool::Get().Intern(RecordPool::RecordOf(static_cast<const DrillSetListSingleton&>(*sets)));
    _performers.clear();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        std::vector<Text>& records = _performers[performer->GetName()];
        for (int set = 1; set <= performer->GetSetDataCount(); ++set) {
            records.push_back(RecordPool::Get().Intern(RecordPool::RecordOf(*performer->GetSetData(set))));
        }
    }
    DrillTimeline* timeline = sets->GetTimeline();
    _hasTimeline = timeline != nullptr;
    _layout = timeline ? timeline->GetLayout() : DrillTimeline::Layout();
}

// Counts each record in full by its capacity, whether or not other records refer to the same text.
size_t DrillStructureRecord::GetSize() const {
    size_t size = _sets ? _sets->capacity() : 0;
    for (const auto& [name, records] : _performers) {
        size += name.capacity();
        for (const Text& record : records) {
            size += record->capacity() + sizeof(std::string);
        }
    }
    return size;
}

void DrillStructureRecord::SwapWithDrill() {
    // Nothing has been captured yet, so there is nothing to put back.
    if (!_sets) {
        return;
    }
    // The present state must be captured before prv_Restore overwrites it. It then takes the place
    // of the restored one.
    DrillStructureRecord current;
    current.Capture();
    prv_Restore();
    *this = std::move(current);
}

void DrillStructureRecord::prv_Restore() const {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // Read before the set list is replaced, so that the user's place can be found again at the
    // end.
    const int currentSet = sets->GetCurrentSet();
    const int currentCount = sets->GetCurrentCount();
    // The forms about to be replaced leave the performers alone: their records come back below.
    for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
        DrillSet* drillSet = sets->GetDrillSetAt(set);
        for (int i = 0; i < drillSet->GetSubsetCount(); ++i) {
            for (const auto& form : drillSet->GetSubset(i)->GetForms()) {
                if (form) form->SetReleasePerformers(false);
            }
        }
    }
    // Cleared while the selected forms still exist, since reading the record replaces them.
    sets->ClearFormSelection();
    if (!RecordPool::ReadRecord(*_sets, static_cast<DrillSetListSingleton&>(*sets))) {
        return;
    }
    const int setCount = sets->GetNumberOfSets();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        // Performers added since (none recorded) follow the set list with data of their own.
        while (performer->GetSetDataCount() > setCount && performer->GetSetDataCount() > 1) {
            performer->DeletePosition(performer->GetSetDataCount());
        }
        while (performer->GetSetDataCount() < setCount) {
            performer->InsertSetData(performer->GetSetDataCount() + 1);
        }
        auto found = _performers.find(performer->GetName());
        if (found == _performers.end()) {
            continue;
        }
        const std::vector<Text>& records = found->second;
        // Bounded by both counts, as a performer may have had fewer entries than there were sets
        // when the record was taken.
        for (int set = 1; set <= setCount && set <= static_cast<int>(records.size()); ++set) {
            RecordPool::ReadRecord(*records[set - 1], *performer->GetSetData(set));
        }
    }
    if (_hasTimeline) {
        if (DrillTimeline* timeline = sets->GetTimeline()) {
            timeline->SetLayout(_layout);
        }
    }
    // The set shown before may be gone: set 8 becomes 5 when only 5 sets are left.
    sets->SetCurrentSetAndCount(std::min(currentSet, setCount), currentCount);
    list->UpdateSelectionBounds(true, true);
}

// ---- SetRangeRecord ----

namespace {

// Compares only the CountEvent part of the two events. The qualified call keeps a derived
// comparison from being used, and SameState checks the derived fields itself.
bool SameBase(const CountEvent& a, const CountEvent& b) { return a.CountEvent::operator==(b); }

// Every field the file keeps of a start state.
bool SameState(const CountEventState& a, const CountEventState& b) {
    // prv_TakeTail merges neighbouring states that are equal here, and SwapWithDrill skips writing
    // them back. A field added to the kinds must be compared here too, or a difference in it is
    // lost on undo.
    const CountEventKinds& x = a.GetKinds();
    const CountEventKinds& y = b.GetKinds();
    return a.GetEventCounter() == b.GetEventCounter() && SameBase(x.upper, y.upper) &&
           x.upper.facingType == y.upper.facingType && x.upper.angle == y.upper.angle && SameBase(x.lower, y.lower) &&
           x.lower.angle == y.lower.angle && SameBase(x.equipment, y.equipment) &&
           x.equipment.equipment == y.equipment.equipment && x.animation == y.animation && x.pose == y.pose &&
           SameBase(x.technique, y.technique) && x.technique.style == y.technique.style && x.uniform == y.uniform &&
           SameBase(x.texture, y.texture) && x.texture.eqType == y.texture.eqType && x.texture.name == y.texture.name;
}

// Visits the forms by subset and then by place, leaving out null ones. The kept form names are
// matched by this order alone, so taking and restoring them must both go through here.
template <class Visit>
void ForEachForm(DrillSet* drillSet, Visit visit) {
    for (int i = 0; i < drillSet->GetSubsetCount(); ++i) {
        for (const auto& form : drillSet->GetSubset(i)->GetForms()) {
            if (form) visit(*form);
        }
    }
}

// A copy of a set's or a performer's record, through the file's own record of it.
template <class T>
std::unique_ptr<T> CopyOf(const T& value, std::unique_ptr<T> blank) {
    // The caller supplies the blank object because PerformerSetData needs its own constructor for
    // reading. Null tells the caller that the copy failed.
    if (!RecordPool::ReadRecord(RecordPool::RecordOf(value), *blank)) {
        return nullptr;
    }
    return blank;
}

}  // namespace

SetRangeRecord::~SetRangeRecord() { prv_Drop(); }

SetRangeRecord& SetRangeRecord::operator=(SetRangeRecord&& other) noexcept {
    // Without this check a self-assignment would drop its own sets. The old sets go through
    // prv_Drop and not straight to the vector's assignment, which would destroy their forms with
    // the release still on.
    if (this != &other) {
        prv_Drop();
        _first = other._first;
        _length = other._length;
        _lengthInDrill = other._lengthInDrill;
        _startingSet = other._startingSet;
        _sets = std::move(other._sets);
        _performers = std::move(other._performers);
        _tailFormNames = std::move(other._tailFormNames);
        _layout = std::move(other._layout);
        _hasTimeline = other._hasTimeline;
        other._sets.clear();
        other._performers.clear();
    }
    return *this;
}

void SetRangeRecord::prv_Drop() {
    // The kept forms go without touching the performers: the drill's own forms hold them now.
    for (const auto& drillSet : _sets) {
        // Entries can be null after a failed copy in Capture.
        if (drillSet) ForEachForm(drillSet.get(), [](Form& form) { form.SetReleasePerformers(false); });
    }
    _sets.clear();
    _performers.clear();
}

// Keeps the sets first to last as they are before an edit, and lengthAfter says how many sets will
// stand in their place afterwards. Deleting sets 3 and 4 is (3, 4, 0), which gives _length 2 and
// _lengthInDrill 0. Inserting one set before set 3 is (3, 2, 1), an empty run with _length 0.
void SetRangeRecord::Capture(int first, int last, int lengthAfter) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int setCount = sets->GetNumberOfSets();
    first = std::clamp(first, 1, std::max(setCount, 1));
    // The lower bound first - 1 allows an empty run. With no sets at all, first is 1 and last is
    // 0.
    last = std::clamp(last, first - 1, setCount);
    prv_Drop();
    _first = first;
    _length = last - first + 1;
    _lengthInDrill = std::max(lengthAfter, 0);
    for (int s = first; s <= last; ++s) {
        _sets.push_back(CopyOf(*sets->GetDrillSetAt(s), std::make_unique<DrillSet>()));
    }
    const auto& performers = PerformerListSingleton::GetPerformerList();
    _performers.reserve(performers.size());
    for (const auto& performer : performers) {
        PerformerPart& part = _performers.emplace_back();
        part.name = performer->GetName();
        // A performer with fewer entries than the run gets a shorter list here.
        for (int s = first; s <= last && s <= performer->GetSetDataCount(); ++s) {
            part.sets.push_back(CopyOf(*performer->GetSetData(s),
                                       std::make_unique<PerformerSetData>(PerformerSetData::ForReading{})));
        }
    }
    // The record is kept whole or not at all, since one null copy would leave a hole in the drill
    // when swapped in.
    const bool whole = std::all_of(_sets.begin(), _sets.end(), [](const auto& set) { return set != nullptr; }) &&
                       std::all_of(_performers.begin(), _performers.end(), [](const PerformerPart& part) {
                           return std::all_of(part.sets.begin(), part.sets.end(),
                                              [](const auto& data) { return data != nullptr; });
                       });
    if (!whole) {
        wxLogError("SetRangeRecord::Capture the sets %i to %i cannot be kept for undo", first, last);
        prv_Drop();
        // A real run has a length of 0 or more, so -1 sets a failed capture apart from an empty
        // run.
        _length = -1;
        return;
    }
    // Comes last because it needs _first, _length and the names in _performers.
    prv_TakeTail();
}

// Takes what an edit of the run can change in the sets behind it: form names, start states, the
// starting set and the timeline layout. _length must be the number of sets the run has in the
// drill at this moment, or the tail would start at the wrong set.
void SetRangeRecord::prv_TakeTail() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int tailStart = _first + _length;
    _tailFormNames.clear();
    for (int s = tailStart; s <= sets->GetNumberOfSets(); ++s) {
        std::vector<std::string>& names = _tailFormNames.emplace_back();
        ForEachForm(sets->GetDrillSetAt(s), [&names](Form& form) { names.push_back(form.GetName()); });
    }
    _startingSet = sets->GetStartingSet();
    // Points into _performers, which must not grow while the map is in use.
    std::unordered_map<std::string, PerformerPart*> parts;
    for (PerformerPart& part : _performers) parts.emplace(part.name, &part);
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        auto found = parts.find(performer->GetName());
        if (found == parts.end()) continue;
        PerformerPart& part = *found->second;
        part.tail.clear();
        // The start states after the run, one copy for each run of equal ones.
        for (int s = tailStart; s <= performer->GetSetDataCount(); ++s) {
            // Positions count from the start of the tail, so they still fit when the run changes
            // length. States A, A, B, B, B are kept as A from 0 and B from 2.
            const CountEventState& state = *performer->GetSetData(s)->GetEventState();
            if (part.tail.empty() || !SameState(part.tail.back().state, state)) {
                part.tail.push_back({s - tailStart, state});
            }
        }
    }
    DrillTimeline* timeline = sets->GetTimeline();
    _hasTimeline = timeline != nullptr;
    _layout = timeline ? timeline->GetLayout() : DrillTimeline::Layout();
}

void SetRangeRecord::SwapWithDrill() {
    if (IsEmpty()) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int currentSet = sets->GetCurrentSet();
    const int currentCount = sets->GetCurrentCount();
    // Limits the run to the sets that exist: with 8 sets, a run from 7 can cover 2 at most.
    const int inDrill = std::clamp(_lengthInDrill, 0, sets->GetNumberOfSets() - _first + 1);

    // What the drill holds now, after the run, before anything is put back.
    SetRangeRecord current;
    current._first = _first;
    // The two lengths change roles for the way back. A record of a deletion with lengths 2 and 0
    // leaves one with 0 and 2.
    current._length = inDrill;
    current._lengthInDrill = _length;
    // prv_TakeTail fills only performers already named here, so the names go in first. Performers
    // this record doesn't know stay out of the new one as well.
    for (const PerformerPart& part : _performers) current._performers.emplace_back().name = part.name;
    current.prv_TakeTail();

    // The sets of the run change places with the drill's: nothing is copied.
    sets->ClearFormSelection();
    std::vector<std::unique_ptr<DrillSet>> drillSets;
    for (auto& drillSet : _sets) drillSets.push_back(std::move(drillSet));
    // The sets taken out of the drill become the content of the new record, and ownership passes
    // along with them.
    for (std::unique_ptr<DrillSet>& removed : sets->ReplaceSetRange(_first, inDrill, std::move(drillSets))) {
        current._sets.push_back(std::move(removed));
    }
    // Compared after the replacement, when the set numbers are those of the recorded state again.
    if (sets->GetStartingSet() != _startingSet) {
        sets->SetStartingSet(_startingSet);
    }
    std::unordered_map<std::string, PerformerPart*> parts;
    for (PerformerPart& part : _performers) parts.emplace(part.name, &part);
    std::unordered_map<std::string, PerformerPart*> currentParts;
    for (PerformerPart& part : current._performers) currentParts.emplace(part.name, &part);
    // Counted with the recorded length and not inDrill, since the sets, and below each performer's
    // data, have that length once replaced.
    const int tailStart = _first + _length;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        auto found = parts.find(performer->GetName());
        if (found == parts.end()) {
            // Added since (nothing recorded): it follows the set list with data of its own.
            for (int k = inDrill; k > _length && performer->GetSetDataCount() > 1; --k) {
                performer->DeletePosition(std::min(_first, performer->GetSetDataCount()));
            }
            for (int k = inDrill; k < _length; ++k) performer->InsertSetData(_first);
            continue;
        }
        PerformerPart& part = *found->second;
        std::vector<std::unique_ptr<PerformerSetData>> records = std::move(part.sets);
        part.sets.clear();
        std::vector<std::unique_ptr<PerformerSetData>> removed =
            performer->ReplaceSetData(_first, inDrill, std::move(records));
        // The lookup cannot fail, because the current record was given the same names as this one.
        PerformerPart& kept = *currentParts.at(part.name);
        for (std::unique_ptr<PerformerSetData>& data : removed) kept.sets.push_back(std::move(data));
        // Moves on through the runs as the sets advance. With runs from 0 and 2, the first two
        // sets of the tail take the first state and the later ones the second. States that already
        // match are not written.
        size_t run = 0;
        for (int s = tailStart; s <= performer->GetSetDataCount() && !part.tail.empty(); ++s) {
            while (run + 1 < part.tail.size() && part.tail[run + 1].from <= s - tailStart) ++run;
            CountEventState& state = *performer->GetSetData(s)->GetEventState();
            if (!SameState(state, part.tail[run].state)) {
                state = part.tail[run].state;
            }
        }
    }
    // The forms after the run take back their names, and their performers the names with them.
    for (size_t t = 0; t < _tailFormNames.size(); ++t) {
        const int s = tailStart + static_cast<int>(t);
        if (s > sets->GetNumberOfSets()) break;
        size_t i = 0;
        const std::vector<std::string>& names = _tailFormNames[t];
        ForEachForm(sets->GetDrillSetAt(s), [&](Form& form) {
            // Forms beyond the recorded names keep the name they have, and a name that already
            // fits is not set again.
            if (i < names.size() && form.GetName() != names[i]) form.SetName(names[i]);
            ++i;
        });
    }
    // Given once for the whole swap, after the sets, start states and names are in place.
    MotionObject::NoteChange();
    CountEventChanges::Note();
    if (_hasTimeline) {
        if (DrillTimeline* timeline = sets->GetTimeline()) {
            // Must come before the assignment below, which replaces _layout with that of the state
            // just left.
            timeline->SetLayout(_layout);
        }
    }
    // Only emptied pointers are left here, as the sets themselves went to the drill.
    _sets.clear();
    *this = std::move(current);
    // Uses the set number read at the start, brought into the range of the new set count.
    sets->SetCurrentSetAndCount(std::clamp(currentSet, 1, std::max(sets->GetNumberOfSets(), 1)), currentCount);
    PerformerListSingleton::GetInstance()->UpdateSelectionBounds(true, true);
}
