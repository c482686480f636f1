#pragma once

// A position of the show: set number (from 1), subset index and count within the set.
class SetCountPosition {
public:
    SetCountPosition() = default;
    SetCountPosition(int set, int subset, int count) : set(set), subset(subset), count(count) {}

    bool operator==(const SetCountPosition& o) const { return set == o.set && subset == o.subset && count == o.count; }
    // Positions compare by set, then by count.
    bool IsBefore(const SetCountPosition& o) const { return set < o.set || (set == o.set && count < o.count); }

    int set = 1;
    int subset = 0;
    int count = 0;
};
