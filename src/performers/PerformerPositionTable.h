#pragma once

#include "foundation/VECTOR3.h"

#include <memory>
#include <vector>

class Performer;

// Every performer's position at each whole count of a set, kept between steps: a
// count's column is computed on first use and again once any move, the set's counts
// or the list of performers has changed. A column lies in list order in one array,
// so that reading every performer's position at a count reads nothing else.
class PerformerPositionTable {
public:
    // The positions at a count of a set exactly as Performer::ComputePositionAt gives
    // them, in list order; null for a count outside 0..setCounts-1, a set outside the
    // list's records, or a performer without a record of the set (ask each performer).
    const VECTOR3* GetPositionsAt(const std::vector<std::shared_ptr<Performer>>& performers, int set, int count,
                                  int setCounts);
    // Forgets every column.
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
    bool prv_SameOrder(const std::vector<std::shared_ptr<Performer>>& performers) const;

    std::vector<SetColumns> _sets;
    // The performers the columns were computed for, in list order.
    std::vector<const Performer*> _order;
};
