/*
 * Turns a range of the drill into a step in counts per performer, then walks an index's offset
 * forward from the range start, set by set, to a set, a count and a fraction. The constructor
 * fixes the step; GetPlacement reads the counts of the sets anew on each call.
 */
#include "tools/performers/EventStagger.h"

#include "performers/PerformerGroup.h"
#include "sets/DrillSetListSingleton.h"

#include <cmath>

EventStagger::EventStagger(PerformerGroup* selection, const SetCountPosition& start, const SetCountPosition& end)
    : _drillSetList(DrillSetListSingleton::GetInstance()), _start(start), _selection(selection) {
    if (start == end) {
        return;
    }
    // Both ends are measured from the beginning of the drill, so the range may cross sets: with 16
    // counts before the end set, count 4 there is 20, and from count 8 of the first set the span
    // is 12.
    const int span = (_drillSetList->GetCountsBeforeSet(end.set) + end.count) -
                     (_drillSetList->GetCountsBeforeSet(start.set) + start.count);
    const int n = selection ? selection->GetCount() : 0;
    // With fewer than two performers the step stays 0, which avoids a division by zero and leaves
    // them at the start. A span of 10 over 4 performers gives 3.33, so index 1 lands 3 counts on
    // with a delay of 0.33.
    if (n > 1) {
        _step = static_cast<float>(span) / static_cast<float>(n - 1);
    }
}

void EventStagger::GetPlacement(int index, int* set, int* count, double* delay) const {
    const double v = static_cast<double>(static_cast<float>(index) * _step);
    double whole = 0.0;
    double fraction = std::modf(v, &whole);
    int c = _start.count + static_cast<int>(whole);
    int s = _start.set;
    const int sets = _drillSetList->GetNumberOfSets();
    // Counts that do not fit are carried into the next set: in a set of 16, count 20 becomes count
    // 4 of the set after it. A set without counts stops the walk, as does the last set.
    while (s < sets) {
        const int counts = _drillSetList->GetCountsForSet(s);
        if (counts <= 0 || c < counts) {
            break;
        }
        c -= counts;
        ++s;
    }
    // A count past the end of the drill stays in the last set, at its final count.
    if (s == sets && sets > 0) {
        const int counts = _drillSetList->GetCountsForSet(s);
        if (counts > 0 && c > counts) {
            c = counts;
            fraction = 0.0;
        }
    }
    // A product such as 3 * (10 / 3) lands a hair short of the range end.
    if (fraction > 0.999) {
        fraction = 0.0;
        ++c;
        if (s < sets && c >= _drillSetList->GetCountsForSet(s)) {
            c -= _drillSetList->GetCountsForSet(s);
            ++s;
        }
    }
    *set = s;
    *count = c;
    *delay = fraction;
}
