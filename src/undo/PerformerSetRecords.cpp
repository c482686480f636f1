/*
 * Keeps performers' set data as archive text and exchanges it with the drill. Capture looks each
 * performer up by name and interns one record per set found. Swap finds them again, reads the kept
 * text into the live data and keeps the text it displaced.
 */
#include "undo/PerformerSetRecords.h"

#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"

#include <wx/log.h>

void PerformerSetRecords::Capture(const PerformerGroup* group, int firstSet, int lastSet) {
    std::vector<std::string> names;
    if (group) {
        for (int i = 0; i < group->GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
                names.push_back(performer->GetName());
            }
        }
    }
    Capture(names, firstSet, lastSet);
}

void PerformerSetRecords::Capture(const std::vector<std::string>& names, int firstSet, int lastSet) {
    _names = names;
    _firstSet = firstSet;
    _lastSet = lastSet;
    // Gives every name a list, even a name with no performer, so an index means the same performer
    // in both vectors. Records of an earlier capture are dropped here.
    _records.assign(names.size(), {});
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(names[i]);
        if (!performer) {
            continue;
        }
        // Both ends are included: 3 to 5 tries three sets, and a last set below the first records
        // nothing.
        for (int set = firstSet; set <= lastSet; ++set) {
            if (const PerformerSetData* data = performer->GetSetData(set)) {
                _records[i].push_back({set, RecordPool::Get().Intern(RecordPool::RecordOf(*data))});
            }
        }
    }
}

bool PerformerSetRecords::Swap() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    bool whole = true;
    for (size_t i = 0; i < _names.size(); ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(_names[i]);
        if (!performer) {
            wxLogWarning("PerformerSetRecords::Swap performer with name %s doesn't exist", wxString::FromUTF8(_names[i]));
            whole = false;
            continue;
        }
        for (Entry& entry : _records[i]) {
            PerformerSetData* data = performer->GetSetData(entry.set);
            if (!data) {
                wxLogError("PerformerSetRecords::Swap performer %s doesn't have set %i", wxString::FromUTF8(_names[i]),
                           entry.set);
                whole = false;
                continue;
            }
            // The present data must become text before ReadRecord overwrites it, or nothing would
            // be left to keep for the next swap.
            RecordPool::Text current = RecordPool::Get().Intern(RecordPool::RecordOf(*data));
            if (RecordPool::ReadRecord(*entry.record, *data)) {
                // Only a successful read replaces the kept record; after a failure the entry still
                // holds its earlier text.
                entry.record = std::move(current);
            } else {
                whole = false;
            }
        }
    }
    return whole;
}

size_t PerformerSetRecords::GetSize() const {
    size_t size = 0;
    for (const auto& records : _records) {
        // Text shared by several entries is counted once per entry.
        for (const Entry& entry : records) size += entry.record->capacity() + sizeof(Entry);
    }
    return size;
}
