#include "performers/PerformerPositionTable.h"

#include "motion/MoveChanges.h"
#include "performers/Performer.h"

bool PerformerPositionTable::prv_SameOrder(const std::vector<std::shared_ptr<Performer>>& performers) const {
    if (performers.size() != _order.size()) {
        return false;
    }
    for (std::size_t i = 0; i < performers.size(); ++i) {
        if (performers[i].get() != _order[i]) {
            return false;
        }
    }
    return true;
}

void PerformerPositionTable::Clear() {
    _sets.clear();
    _order.clear();
}

const VECTOR3* PerformerPositionTable::GetPositionsAt(const std::vector<std::shared_ptr<Performer>>& performers,
                                                      int set, int count, int setCounts) {
    if (set < 1 || count < 0 || count >= setCounts || performers.empty()) {
        return nullptr;
    }
    if (!prv_SameOrder(performers)) {
        Clear();
        _order.reserve(performers.size());
        for (const auto& performer : performers) _order.push_back(performer.get());
    }
    if (static_cast<int>(_sets.size()) < set) {
        _sets.resize(static_cast<std::size_t>(set));
    }
    SetColumns& columns = _sets[static_cast<std::size_t>(set - 1)];
    if (columns.counts != setCounts) {
        columns.counts = setCounts;
        columns.columns.assign(static_cast<std::size_t>(setCounts), Column());
    }
    Column& column = columns.columns[static_cast<std::size_t>(count)];
    const unsigned long long changes = MoveChanges::Get();
    if (column.builtAt == changes) {
        return column.points.data();
    }
    column.points.resize(performers.size());
    for (std::size_t i = 0; i < performers.size(); ++i) {
        const Performer& performer = *performers[i];
        // Without a record of the set a performer stands where the current set puts it: not kept.
        if (performer.GetSetDataCount() < set) {
            column.builtAt = 0;
            return nullptr;
        }
        column.points[i] = performer.ComputePositionAt(set, count);
    }
    column.builtAt = changes;
    return column.points.data();
}
