#pragma once

#include "motion/CountEventKinds.h"

#include <climits>
#include <memory>
#include <deque>
#include <vector>

class CountEventState;
class Performer;

// Every performer's count events in force at each count of a set, and the subset of
// the move under way, kept between steps:
// stepping to a count copies one state per performer from one array instead of walking
// each performer's records, count objects and events, which lie apart in memory.
// A set's states are laid out on first use and again once any count event, a set's
// starting state, a move or the list of performers has changed.
class CountEventTable {
public:
    // The events of every kind in force from a count on, held by value.
    struct State : CountEventKinds {
        int eventCounter = 0;

        void Take(const CountEventState& state);
        // Leaves state exactly as copying the set's starting state and applying the
        // events up to the count would.
        void CopyTo(CountEventState& state) const;
        // Every field alike, floats bit for bit.
        bool IsSameAs(const State& other) const;
    };
    class SetStates {
    public:
        // Performer i's state at a count of the set (any count: before 0 it is the start).
        const State& At(std::size_t performer, int count) const {
            const Entry* entry = _entries.data() + _first[performer];
            const Entry* last = _entries.data() + _first[performer + 1] - 1;
            while (entry != last && entry[1].count <= count) ++entry;
            return _states[static_cast<std::size_t>(entry->state)];
        }

        // The subset of performer i's move under way at a count; -1 when no move is.
        int SubsetAt(std::size_t performer, int count) const {
            const Span* span = _spans.data() + _firstSpan[performer];
            const Span* last = _spans.data() + _firstSpan[performer + 1];
            while (span != last && span->endCount <= count) ++span;
            return span != last ? span->subset : -1;
        }

    private:
        friend class CountEventTable;
        // One move of a performer: the count at its end and its subset.
        struct Span {
            int endCount;
            int subset;
        };
        std::vector<int> _firstSpan;
        std::vector<Span> _spans;
        // The change counts the states were laid out at; 0: never, or not possible.
        unsigned long long builtAt = 0;
        unsigned long long movesAt = 0;
        // A state in force from a count on (the start's count is below any).
        struct Entry {
            int count;
            int state;
        };
        // Performer i's entries are _entries[_first[i]] up to _entries[_first[i + 1]].
        std::vector<int> _first;
        std::vector<Entry> _entries;
        // Each different state once: performers mostly share their events, and a
        // step then reads a few states that stay in the cache instead of one apiece.
        std::vector<State> _states;
    };

    // The states of a set for the list's performers in list order; null for a set
    // outside 1.., or when a performer has no record of the set (ask each performer).
    const SetStates* GetSet(const std::vector<std::shared_ptr<Performer>>& performers, int set);
    // Forgets every set.
    void Clear();

private:
    static constexpr int kBeforeAnyCount = INT_MIN;
    bool prv_LayOut(const std::vector<std::shared_ptr<Performer>>& performers, int set, SetStates& states);
    // The index of state among the set's states, adding it when no earlier performer's is the same.
    static int prv_Share(SetStates& states, const State& state, std::size_t previousBegin, std::size_t previousEnd);

    // A deque: a set's states stay in place while a later set is added.
    std::deque<SetStates> _sets;
    // The performers the sets were laid out for, in list order.
    std::vector<const Performer*> _order;
};
