#pragma once

#include <wx/gdicmn.h>

// A position of the show: set number (from 1), subset index and count within the
// set (counted from the set's start over its subsets), with the rectangle of the
// marker that the timeline draws for it.
class SetCountPosition {
public:
    SetCountPosition() = default;
    SetCountPosition(int set, int subset, int count) : set(set), subset(subset), count(count) {}

    // Set and count always; the subset only when it is 0 or more (-1 keeps it).
    void Set(int newSet, int newCount, int newSubset) {
        set = newSet;
        count = newCount;
        if (newSubset >= 0) {
            subset = newSubset;
        }
    }

    bool operator==(const SetCountPosition& o) const { return set == o.set && subset == o.subset && count == o.count; }
    bool operator!=(const SetCountPosition& o) const { return !(*this == o); }
    // Positions order by set, then count, then subset.
    bool operator<(const SetCountPosition& o) const {
        if (set != o.set) return set < o.set;
        if (count != o.count) return count < o.count;
        return subset < o.subset;
    }
    bool operator>(const SetCountPosition& o) const { return o < *this; }
    bool operator>=(const SetCountPosition& o) const { return !(*this < o); }
    bool operator<=(const SetCountPosition& o) const { return !(o < *this); }
    // Earlier by set, then by count alone (the order of a range's two ends).
    bool IsBefore(const SetCountPosition& o) const { return set < o.set || (set == o.set && count < o.count); }

    int set = 1;
    int subset = 0;
    int count = 0;
    wxRect rect{0, 8, 16, 8};
};
