#include "undo/DrillStructureRecord.h"

#include "forms/Form.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <wx/log.h>

#include <algorithm>
#include <sstream>

namespace {

template <class T>
std::string RecordOf(const T& value) {
    std::ostringstream out;
    {
        boost::archive::text_oarchive archive(out, boost::archive::no_header);
        archive << value;
    }
    return out.str();
}

template <class T>
bool ReadRecord(const std::string& record, T& value) {
    try {
        std::istringstream in(record);
        boost::archive::text_iarchive archive(in, boost::archive::no_header);
        archive >> value;
    } catch (const std::exception& error) {
        wxLogError("DrillStructureRecord::SwapWithDrill a record cannot be read: %s", error.what());
        return false;
    }
    return true;
}

}  // namespace

void DrillStructureRecord::Capture() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _sets = RecordOf(static_cast<const DrillSetListSingleton&>(*sets));
    _performers.clear();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        std::vector<std::string>& records = _performers[performer->GetName()];
        for (int set = 1; set <= performer->GetSetDataCount(); ++set) {
            records.push_back(RecordOf(*performer->GetSetData(set)));
        }
    }
    DrillTimeline* timeline = sets->GetTimeline();
    _hasTimeline = timeline != nullptr;
    _layout = timeline ? timeline->GetLayout() : DrillTimeline::Layout();
}

size_t DrillStructureRecord::GetSize() const {
    size_t size = _sets.capacity();
    for (const auto& [name, records] : _performers) {
        size += name.capacity();
        for (const std::string& record : records) {
            size += record.capacity() + sizeof(std::string);
        }
    }
    return size;
}

void DrillStructureRecord::SwapWithDrill() {
    if (_sets.empty()) {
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
    if (!ReadRecord(_sets, static_cast<DrillSetListSingleton&>(*sets))) {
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
        const std::vector<std::string>& records = found->second;
        for (int set = 1; set <= setCount && set <= static_cast<int>(records.size()); ++set) {
            ReadRecord(records[set - 1], *performer->GetSetData(set));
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
