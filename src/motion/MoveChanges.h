#pragma once

// Goes up with every change of anything a performer's travel is read from: a move's
// counts, subset, share of the set, step timing or shape, a list of moves, a curve's
// nodes, segments and samples. What was computed from them is stale once it differs.
class MoveChanges {
public:
    static unsigned long long Get() { return _changes; }
    static void Note() { ++_changes; }

private:
    static inline unsigned long long _changes = 1;
};
