#pragma once

#include "sets/DrillTimeline.h"

#include <map>
#include <string>
#include <vector>

// The drill's structure as its file keeps it: the set list with every subset, and
// every performer's data for every set (positions, moves, count events, subset
// records), plus the timeline's layout. Actions that add, delete, split or merge
// sets keep one, so that undoing gives back exactly the drill of before.
class DrillStructureRecord {
public:
    // Takes the drill as it is now.
    void Capture();
    // Puts the recorded drill back and keeps the one it replaces.
    void SwapWithDrill();

    bool IsEmpty() const { return _sets.empty(); }
    size_t GetSize() const;

private:
    void prv_Restore() const;

    std::string _sets;
    // Performer name to its set records, set 1 first.
    std::map<std::string, std::vector<std::string>> _performers;
    DrillTimeline::Layout _layout;
    bool _hasTimeline = false;
};
