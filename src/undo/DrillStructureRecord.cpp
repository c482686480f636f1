#include "undo/DrillStructureRecord.h"

#include "undo/RecordPool.h"

#include "files/CheckedTextIArchive.h"
#include "files/TextOArchive.h"
#include "forms/Form.h"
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
