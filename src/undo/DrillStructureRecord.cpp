#include "undo/DrillStructureRecord.h"

#include "undo/RecordPool.h"
#include "undo/SetRangeRecord.h"

#include "files/CheckedTextIArchive.h"
#include "files/TextOArchive.h"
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
    if (!_sets) {
        return;
    }
    DrillStructureRecord current;
    current.Capture();
    prv_Restore();
    *this = std::move(current);
}

void DrillStructureRecord::prv_Restore() const {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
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
        for (int set = 1; set <= setCount && set <= static_cast<int>(records.size()); ++set) {
            RecordPool::ReadRecord(*records[set - 1], *performer->GetSetData(set));
        }
    }
    if (_hasTimeline) {
        if (DrillTimeline* timeline = sets->GetTimeline()) {
            timeline->SetLayout(_layout);
        }
    }
    sets->SetCurrentSetAndCount(std::min(currentSet, setCount), currentCount);
    list->UpdateSelectionBounds(true, true);
}

// ---- SetRangeRecord ----

namespace {

bool SameBase(const CountEvent& a, const CountEvent& b) { return a.CountEvent::operator==(b); }

// Every field the file keeps of a start state.
bool SameState(const CountEventState& a, const CountEventState& b) {
    const CountEventKinds& x = a.GetKinds();
    const CountEventKinds& y = b.GetKinds();
    return a.GetEventCounter() == b.GetEventCounter() && SameBase(x.upper, y.upper) &&
           x.upper.facingType == y.upper.facingType && x.upper.angle == y.upper.angle && SameBase(x.lower, y.lower) &&
           x.lower.angle == y.lower.angle && SameBase(x.equipment, y.equipment) &&
           x.equipment.equipment == y.equipment.equipment && x.animation == y.animation && x.pose == y.pose &&
           SameBase(x.technique, y.technique) && x.technique.style == y.technique.style && x.uniform == y.uniform &&
           SameBase(x.texture, y.texture) && x.texture.eqType == y.texture.eqType && x.texture.name == y.texture.name;
}

template <class Visit>
void ForEachForm(DrillSet* drillSet, Visit visit) {
    for (int i = 0; i < drillSet->GetSubsetCount(); ++i) {
        for (const auto& form : drillSet->GetSubset(i)->GetForms()) {
            if (form) visit(*form);
        }
    }
}

}  // namespace

void SetRangeRecord::Capture(int first, int last, int lengthAfter) {
    const int sets = DrillSetListSingleton::GetInstance()->GetNumberOfSets();
    first = std::clamp(first, 1, std::max(sets, 1));
    last = std::clamp(last, first - 1, sets);
    prv_Take(first, last - first + 1);
    _lengthInDrill = std::max(lengthAfter, 0);
}

void SetRangeRecord::prv_Take(int first, int length) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int setCount = sets->GetNumberOfSets();
    RecordPool& pool = RecordPool::Get();
    _first = first;
    _length = length;
    _startingSet = sets->GetStartingSet();
    _sets.clear();
    for (int s = first; s < first + length; ++s) {
        _sets.push_back(pool.Intern(RecordPool::RecordOf(*sets->GetDrillSetAt(s))));
    }
    _tailFormNames.clear();
    for (int s = first + length; s <= setCount; ++s) {
        std::vector<std::string>& names = _tailFormNames.emplace_back();
        ForEachForm(sets->GetDrillSetAt(s), [&names](Form& form) { names.push_back(form.GetName()); });
    }
    const auto& performers = PerformerListSingleton::GetPerformerList();
    _performers.clear();
    _performers.reserve(performers.size());
    for (const auto& performer : performers) {
        PerformerPart& part = _performers.emplace_back();
        part.name = performer->GetName();
        const int records = performer->GetSetDataCount();
        for (int s = first; s < first + length && s <= records; ++s) {
            part.sets.push_back(pool.Intern(RecordPool::RecordOf(*performer->GetSetData(s))));
        }
        // The start states after the run, one copy for each run of equal ones.
        for (int s = first + length; s <= records; ++s) {
            const CountEventState& state = *performer->GetSetData(s)->GetEventState();
            if (part.tail.empty() || !SameState(part.tail.back().state, state)) {
                part.tail.push_back({s - (first + length), state});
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
    SetRangeRecord current;
    current.prv_Take(_first, std::min(_lengthInDrill, sets->GetNumberOfSets() - _first + 1));
    current._lengthInDrill = _length;
    prv_Put(current._length);
    *this = std::move(current);
    sets->SetCurrentSetAndCount(std::clamp(currentSet, 1, std::max(sets->GetNumberOfSets(), 1)), currentCount);
    PerformerListSingleton::GetInstance()->UpdateSelectionBounds(true, true);
}

void SetRangeRecord::prv_Put(int currentLength) const {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The sets of the run, read before anything is replaced.
    std::vector<DrillSet*> drillSets;
    for (const Text& record : _sets) {
        auto drillSet = std::make_unique<DrillSet>();
        if (!RecordPool::ReadRecord(*record, *drillSet)) {
            for (DrillSet* read : drillSets) delete read;
            return;
        }
        drillSets.push_back(drillSet.release());
    }
    // The forms about to be replaced leave the performers alone: their records come back below.
    for (int s = _first; s < _first + currentLength; ++s) {
        ForEachForm(sets->GetDrillSetAt(s), [](Form& form) { form.SetReleasePerformers(false); });
    }
    sets->ClearFormSelection();
    sets->ReplaceSetRange(_first, currentLength, std::move(drillSets));
    if (sets->GetStartingSet() != _startingSet) {
        sets->SetStartingSet(_startingSet);
    }

    std::unordered_map<std::string, const PerformerPart*> parts;
    for (const PerformerPart& part : _performers) parts.emplace(part.name, &part);
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        auto found = parts.find(performer->GetName());
        if (found == parts.end()) {
            // Added since (nothing recorded): it follows the set list with data of its own.
            for (int k = currentLength; k > _length && performer->GetSetDataCount() > 1; --k) {
                performer->DeletePosition(std::min(_first, performer->GetSetDataCount()));
            }
            for (int k = currentLength; k < _length; ++k) performer->InsertSetData(_first);
            continue;
        }
        const PerformerPart& part = *found->second;
        std::vector<PerformerSetData*> records;
        for (const Text& record : part.sets) {
            auto data = std::make_unique<PerformerSetData>(PerformerSetData::ForReading{});
            if (!RecordPool::ReadRecord(*record, *data)) {
                wxLogError("SetRangeRecord: performer %s keeps its sets as they are", wxString::FromUTF8(part.name));
                break;
            }
            records.push_back(data.release());
        }
        if (records.size() != part.sets.size()) {
            for (PerformerSetData* data : records) delete data;
            continue;
        }
        performer->ReplaceSetData(_first, currentLength, std::move(records));
        const int tailStart = _first + _length;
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
        const int s = _first + _length + static_cast<int>(t);
        if (s > sets->GetNumberOfSets()) break;
        size_t i = 0;
        const std::vector<std::string>& names = _tailFormNames[t];
        ForEachForm(sets->GetDrillSetAt(s), [&](Form& form) {
            if (i < names.size() && form.GetName() != names[i]) form.SetName(names[i]);
            ++i;
        });
    }
    MotionObject::NoteChange();
    CountEventChanges::Note();
    if (_hasTimeline) {
        if (DrillTimeline* timeline = sets->GetTimeline()) {
            timeline->SetLayout(_layout);
        }
    }
}

size_t SetRangeRecord::GetSize() const {
    size_t size = 0;
    for (const Text& record : _sets) size += record->capacity() + sizeof(Text);
    for (const PerformerPart& part : _performers) {
        size += sizeof(PerformerPart) + part.name.capacity();
        for (const Text& record : part.sets) size += record->capacity() + sizeof(Text);
        size += part.tail.size() * (sizeof(StateRun) + sizeof(CountEventKinds));
    }
    for (const auto& names : _tailFormNames) {
        for (const std::string& name : names) size += name.capacity() + sizeof(std::string);
    }
    return size;
}
