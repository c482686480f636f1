#include "performers/PerformerPositionTable.h"

#include "motion/Bezier.h"
#include "motion/MOBezier.h"
#include "motion/MotionControl.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"

#include <algorithm>
#include <utility>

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
    _paths.clear();
    _order.clear();
}

void PerformerPositionTable::prv_CheckOrder(const std::vector<std::shared_ptr<Performer>>& performers) {
    if (!prv_SameOrder(performers)) {
        Clear();
        _order.reserve(performers.size());
        for (const auto& performer : performers) _order.push_back(performer.get());
    }
}

const VECTOR3* PerformerPositionTable::GetPositionsAt(const std::vector<std::shared_ptr<Performer>>& performers,
                                                      int set, int count, int setCounts) {
    if (set < 1 || count < 0 || count >= setCounts || performers.empty()) {
        return nullptr;
    }
    prv_CheckOrder(performers);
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

bool PerformerPositionTable::prv_LayOutPaths(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                             SetPaths& paths) {
    paths.first.clear();
    paths.legs.clear();
    paths.first.reserve(performers.size() + 1);
    for (const auto& performer : performers) {
        if (performer->GetSetDataCount() < set) {
            return false;
        }
        paths.first.push_back(static_cast<int>(paths.legs.size()));
        for (const auto& move : std::as_const(*performer->GetSetData(set)->GetMotionControl()).GetMoveList()) {
            Leg leg;
            leg.end = move->GetPercentOfSet();
            leg.move = move.get();
            if (move->GetType() == MotionObject::MO_BEZIER) {
                const Bezier* curve = static_cast<const MOBezier&>(*move).GetBezier().get();
                const BezierSegment* segment = curve != nullptr ? curve->GetSegment(0) : nullptr;
                if (curve->GetNodeCount() == 2 && segment != nullptr && segment->GetType() == 2 &&
                    !curve->GetParts().empty()) {
                    leg.straight = true;
                    leg.begin = *curve->GetNodePosition(0);
                    leg.finish = *curve->GetNodePosition(1);
                }
            }
            paths.legs.push_back(leg);
        }
    }
    paths.first.push_back(static_cast<int>(paths.legs.size()));
    return true;
}

const VECTOR3* PerformerPositionTable::GetPositionsAtPercent(const std::vector<std::shared_ptr<Performer>>& performers,
                                                             int set, double percent) {
    if (set < 1 || !(percent >= 0.0 && percent <= 1.0) || performers.empty()) {
        return nullptr;
    }
    prv_CheckOrder(performers);
    if (static_cast<int>(_paths.size()) < set) {
        _paths.resize(static_cast<std::size_t>(set));
    }
    SetPaths& paths = _paths[static_cast<std::size_t>(set - 1)];
    const unsigned long long changes = MoveChanges::Get();
    if (paths.builtAt != changes) {
        if (!prv_LayOutPaths(performers, set, paths)) {
            paths.builtAt = 0;
            return nullptr;
        }
        paths.builtAt = changes;
    }
    // The same steps, in the same order, as MotionControl::GetPointAt and, for a straight
    // move, Bezier::GetPointAt: the numbers come out the same to the bit.
    const float p = static_cast<float>(percent);
    _placed.resize(performers.size());
    const Leg* legs = paths.legs.data();
    for (std::size_t i = 0; i < performers.size(); ++i) {
        const Leg* first = legs + paths.first[i];
        const Leg* last = legs + paths.first[i + 1];
        if (first == last) {
            _placed[i] = VECTOR3();
            continue;
        }
        const Leg* leg = first;
        while (leg != last && !(leg->end >= p)) ++leg;
        if (leg == last) {
            --leg;
        }
        float fraction = 0.0f;
        if (leg != first) {
            const float begin = (leg - 1)->end;
            fraction = leg->end != begin ? (p - begin) / (leg->end - begin) : 0.0f;
        } else {
            fraction = leg->end != 0.0f ? p / leg->end : 0.0f;
        }
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        if (!leg->straight) {
            leg->move->GetPointAt(_placed[i], fraction);
        } else if (fraction == 0.0f) {
            _placed[i] = leg->begin;
        } else if (fraction == 1.0f) {
            _placed[i] = leg->finish;
        } else {
            const float s = (fraction - 0.0f) / (1.0f - 0.0f);
            _placed[i] = leg->begin + (leg->finish - leg->begin) * s;
        }
    }
    return _placed.data();
}
