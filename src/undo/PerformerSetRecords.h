#pragma once

#include "undo/RecordPool.h"

#include <string>
#include <vector>

class PerformerGroup;

// Some performers' data for a run of sets (position, moves, count events, subset
// records), kept as their file records by performer name. Swapping puts them back
// and keeps what they replace.
class PerformerSetRecords {
public:
    // Sets firstSet to lastSet; sets a performer lacks are skipped.
    void Capture(const PerformerGroup* group, int firstSet, int lastSet);
    void Capture(const std::vector<std::string>& names, int firstSet, int lastSet);
    // false when some performer or set could not be restored (logged).
    bool Swap();

    const std::vector<std::string>& GetNames() const { return _names; }
    size_t GetSize() const;

private:
    struct Entry {
        int set;
        RecordPool::Text record;
    };
    std::vector<std::string> _names;
    // One list per name, in the order of _names.
    std::vector<std::vector<Entry>> _records;
    int _firstSet = 1;
    int _lastSet = 0;
};
