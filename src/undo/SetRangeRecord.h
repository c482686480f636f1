#pragma once

#include "undo/RecordPool.h"

#include "motion/CountEventState.h"
#include "sets/DrillTimeline.h"

#include <string>
#include <utility>
#include <vector>

// The part of the drill that adding or deleting a set changes: a run of sets around
// the place (their set records and every performer's records for them, as the file
// keeps them), what the sets after the run carry over from it (the events in force
// at their start and their forms' names, which follow the set numbers), and the
// timeline's layout. Swapping puts the run back in place of the run the drill holds
// there now, whatever its length, and keeps what it replaces: undo and redo give back
// exactly the drill they replace, at the cost of the run, not of the whole drill.
class SetRangeRecord {
public:
    // Takes sets first to last (clamped to the drill) as they are now; once the edit is
    // done the drill holds lengthAfter sets in their place.
    void Capture(int first, int last, int lengthAfter);
    // Puts the recorded run back and keeps the one it replaces.
    void SwapWithDrill();

    bool IsEmpty() const { return _length < 0; }
    // Bytes of record text and kept states this keeper holds, counting shared text in full.
    size_t GetSize() const;

private:
    using Text = RecordPool::Text;
    // One run of equal start states: the first set it holds for, counted from the tail's first set.
    struct StateRun {
        int from;
        CountEventState state;
    };
    struct PerformerPart {
        std::string name;
        std::vector<Text> sets;
        std::vector<StateRun> tail;
    };

    // The recorded run and what follows it, with the run at _first.._first+_length-1.
    void prv_Take(int first, int length);
    void prv_Put(int currentLength) const;

    int _first = 1;
    // Sets in the recorded run, and sets the drill holds in its place now.
    int _length = -1;
    int _lengthInDrill = 0;
    int _startingSet = 1;
    std::vector<Text> _sets;
    std::vector<PerformerPart> _performers;
    // Names of the forms of each set after the run, subset by subset.
    std::vector<std::vector<std::string>> _tailFormNames;
    DrillTimeline::Layout _layout;
    bool _hasTimeline = false;
};
