#pragma once

#include "foundation/DrillTimeline.h"

#include <map>
#include <memory>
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

    bool IsEmpty() const { return !_sets; }
    // Bytes of record text this keeper holds, counting shared text in full.
    size_t GetSize() const;
    // Bytes of distinct record text held by all keepers together.
    static size_t GetSharedSize();

private:
    void prv_Restore() const;

    // Records are shared by every record keeper holding the same text: most of the
    // drill is unchanged from one structural edit to the next.
    using Text = std::shared_ptr<const std::string>;
    Text _sets;
    // Performer name to its set records, set 1 first.
    std::map<std::string, std::vector<Text>> _performers;
    DrillTimeline::Layout _layout;
    bool _hasTimeline = false;
};
