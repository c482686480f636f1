#pragma once

// Goes up with every change of anything a performer's count events in force are read
// from: a count object's events or count, a control's entries, a set's starting state.
// What was computed from them is stale once it differs.
class CountEventChanges {
public:
    static unsigned long long Get() { return _changes; }
    static void Note() { ++_changes; }

private:
    static inline unsigned long long _changes = 1;
};
