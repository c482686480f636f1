#pragma once

#include "motion/CountEventState.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSet.h"
#include "foundation/DrillTimeline.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The part of the drill that adding or deleting a set changes: a run of sets around
// the place (the sets themselves and every performer's data for them), what the sets
// after the run carry over from it (the events in force at their start and their
// forms' names, which follow the set numbers), and the timeline's layout. Swapping
// puts the kept run in place of the run the drill holds there now, whatever its
// length, and keeps the one it takes out: no record is written or read, so undo and
// redo cost what the run's neighbours carry over, not the size of the drill.
class SetRangeRecord {
public:
    SetRangeRecord() = default;
    SetRangeRecord(const SetRangeRecord&) = delete;
    SetRangeRecord& operator=(SetRangeRecord&& other) noexcept;
    ~SetRangeRecord();

    // Takes sets first to last (clamped to the drill) as they are now; once the edit is
    // done the drill holds lengthAfter sets in their place.
    void Capture(int first, int last, int lengthAfter);
    // Puts the recorded run back and keeps the one it replaces.
    void SwapWithDrill();

    bool IsEmpty() const { return _length < 0; }

private:
    // One run of equal start states: the first set it holds for, counted from the tail's first set.
    struct StateRun {
        int from;
        CountEventState state;
    };
    struct PerformerPart {
        std::string name;
        std::vector<std::unique_ptr<PerformerSetData>> sets;
        std::vector<StateRun> tail;
    };

    // What the sets after the run carry over from it, as the drill has them now.
    void prv_TakeTail();
    void prv_Drop();

    int _first = 1;
    // Sets in the recorded run, and sets the drill holds in its place now.
    int _length = -1;
    int _lengthInDrill = 0;
    int _startingSet = 1;
    std::vector<std::unique_ptr<DrillSet>> _sets;
    std::vector<PerformerPart> _performers;
    // Names of the forms of each set after the run, subset by subset.
    std::vector<std::vector<std::string>> _tailFormNames;
    DrillTimeline::Layout _layout;
    bool _hasTimeline = false;
};
