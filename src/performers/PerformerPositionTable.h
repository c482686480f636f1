#pragma once

#include "foundation/VECTOR3.h"

#include <memory>
#include <vector>

class MotionObject;
class Performer;

// Every performer's position at each whole count of a set, kept between steps: a
// count's column is computed on first use and again once any move, the set's counts
// or the list of performers has changed. A column lies in list order in one array,
// so that reading every performer's position at a count reads nothing else.
// For playback, at any percent of a set, it keeps each set's moves of all performers
// in one array: where they end, and a straight move's two ends.
class PerformerPositionTable {
public:
    // The positions at a count of a set exactly as Performer::ComputePositionAt gives
    // them, in list order; null for a count outside 0..setCounts-1, a set outside the
    // list's records, or a performer without a record of the set (ask each performer).
    const VECTOR3* GetPositionsAt(const std::vector<std::shared_ptr<Performer>>& performers, int set, int count,
                                  int setCounts);
    // The positions at a percent (0..1) of a set exactly as Performer::SetPositionAtPercent
    // places them, in list order; null for a percent outside 0..1 or a performer without
    // a record of the set. Valid until the next call.
    const VECTOR3* GetPositionsAtPercent(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                         double percent);
    // Forgets every column and path.
    void Clear();

private:
    struct Column {
        // The change count the column was computed at; 0: never.
        unsigned long long builtAt = 0;
        std::vector<VECTOR3> points;
    };
    struct SetColumns {
        int counts = 0;
        std::vector<Column> columns;
    };
    // One move of one performer: the share of the set at its end, and for a straight
    // move (a curve of two nodes and a straight segment) its two ends; other moves are asked.
    struct Leg {
        float end = 0.0f;
        bool straight = false;
        VECTOR3 begin;
        VECTOR3 finish;
        const MotionObject* move = nullptr;
    };
    struct SetPaths {
        // The change count the paths were laid out at; 0: never, or not possible.
        unsigned long long builtAt = 0;
        // Performer i's moves are legs[first[i]] up to legs[first[i + 1]].
        std::vector<int> first;
        std::vector<Leg> legs;
    };
    bool prv_SameOrder(const std::vector<std::shared_ptr<Performer>>& performers) const;
    void prv_CheckOrder(const std::vector<std::shared_ptr<Performer>>& performers);
    bool prv_LayOutPaths(const std::vector<std::shared_ptr<Performer>>& performers, int set, SetPaths& paths);

    std::vector<SetColumns> _sets;
    std::vector<SetPaths> _paths;
    std::vector<VECTOR3> _placed;
    // The performers the columns were computed for, in list order.
    std::vector<const Performer*> _order;
};
