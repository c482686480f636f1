/*
 * Works out where every performer stands, at a whole count from kept columns or at a percent from
 * moves flattened into arrays. Both ways first compare the performer list with the one stored,
 * then use a change count to decide whether kept data must be built again. For a percent,
 * prv_LayOutPaths copies the moves into legs, prv_WalkPaths picks each performer's leg and the
 * fraction of it, and prv_PointOn turns these into a point. The copies hold raw pointers into the
 * moves, so they may be read only while MoveChanges gives the count they were laid out at.
 */
#include "performers/PerformerPositionTable.h"

#include "motion/Bezier.h"
#include "motion/BezierSegment.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionControl.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerPlaces.h"
#include "performers/PerformerSetData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// A straight line's point at a fraction, in the steps of the move's own GetPointAt.
inline VECTOR3 PointOnLine(const VECTOR3& begin, const VECTOR3& finish, float fraction) {
    // The ends are returned as they are, because begin + (finish - begin) can round to something
    // other than finish.
    if (fraction == 0.0f) {
        return begin;
    }
    if (fraction == 1.0f) {
        return finish;
    }
    const float s = (fraction - 0.0f) / (1.0f - 0.0f);
    return begin + (finish - begin) * s;
}
}  // namespace

bool PerformerPositionTable::prv_SameOrder(const std::vector<std::shared_ptr<Performer>>& performers) const {
    // Asked at every step: the list's own bytes against a copy of them, compared in one
    // sweep. The same bytes hold the same performers; a performer shared anew through
    // another count compares unequal and merely lays the table out again.
    const std::size_t bytes = performers.size() * sizeof(performers.front());
    return performers.size() == _order.size() / sizeof(performers.front()) &&
           (bytes == 0 || std::memcmp(static_cast<const void*>(performers.data()), _order.data(), bytes) == 0);
}

void PerformerPositionTable::Clear() {
    _sets.clear();
    _paths.clear();
    _order.clear();
    _places.clear();
    // The places' count starts at 1, so 0 does not match it and the next PlaceAtPercent gathers
    // the pointers again.
    _placesAt = 0;
}

void PerformerPositionTable::prv_CheckOrder(const std::vector<std::shared_ptr<Performer>>& performers) {
    if (!prv_SameOrder(performers)) {
        Clear();
        const auto* bytes = static_cast<const unsigned char*>(static_cast<const void*>(performers.data()));
        _order.assign(bytes, bytes + performers.size() * sizeof(performers.front()));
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
    // Another number of counts puts every count at another share of the set (count 4 is at 0.5 of
    // 8 but at 0.25 of 16), so no column can be kept.
    if (columns.counts != setCounts) {
        columns.counts = setCounts;
        columns.columns.assign(static_cast<std::size_t>(setCounts), Column());
    }
    Column& column = columns.columns[static_cast<std::size_t>(count)];
    const unsigned long long changes = MoveChanges::Get();
    // One change count serves all sets, so a change in one makes the columns of the others stale
    // too; each is computed again only when asked for.
    if (column.builtAt == changes) {
        return column.points.data();
    }
    column.points.resize(performers.size());
    for (std::size_t i = 0; i < performers.size(); ++i) {
        const Performer& performer = *performers[i];
        // Without a record of the set a performer stands where the current set puts it: not kept.
        if (performer.GetSetDataCount() < set) {
            // Some points are already overwritten here, so the column must not pass for a built
            // one.
            column.builtAt = 0;
            return nullptr;
        }
        column.points[i] = performer.ComputePositionAt(set, count);
    }
    column.builtAt = changes;
    return column.points.data();
}

// A leg starts out as Ask, so an early return in prv_CopyShape ends here with the move kept by
// pointer. Its end share is set either way, so prv_WalkPaths treats it like any other leg.
PerformerPositionTable::Leg PerformerPositionTable::prv_CopyMove(const MotionObject& move, SetPaths& paths) {
    Leg leg = prv_CopyShape(move, paths);
    if (leg.shape == Shape::Ask) {
        leg.first = static_cast<int>(paths.asked.size());
        paths.asked.push_back(&move);
    }
    return leg;
}

PerformerPositionTable::Leg PerformerPositionTable::prv_CopyShape(const MotionObject& move, SetPaths& paths) {
    Leg leg;
    leg.end = move.GetPercentOfSet();
    switch (move.GetType()) {
        case MotionObject::MO_BEZIER: {
            const Bezier* curve = static_cast<const MOBezier&>(move).GetBezier().get();
            if (curve == nullptr) {
                return leg;
            }
            const int nodes = curve->GetNodeCount();
            if (curve->GetParts().empty() || nodes < 1) {
                leg.shape = Shape::Zero;
                return leg;
            }
            const VECTOR3* first = curve->GetNodePosition(0);
            const VECTOR3* last = curve->GetNodePosition(nodes - 1);
            if (first == nullptr || last == nullptr) {
                return leg;
            }
            leg.begin = *first;
            leg.finish = *last;
            // Where this curve's stretches begin, so that those already copied can be taken back
            // when a later one cannot be.
            const std::size_t kept = paths.stretches.size();
            for (int q = 1; q < nodes; ++q) {
                const BezierSegment* segment = curve->GetSegment(q - 1);
                const VECTOR3* a = curve->GetNodePosition(q - 1);
                const VECTOR3* b = curve->GetNodePosition(q);
                // What the curve would log about (a part missing, a segment of no kind or
                // without samples) is left to the curve itself.
                const bool curved = segment != nullptr && segment->GetType() == 3;
                if (segment == nullptr || a == nullptr || b == nullptr || (segment->GetType() != 2 && !curved) ||
                    (curved && (segment->GetLength() == 0.0f || segment->GetSamples().empty()))) {
                    paths.stretches.resize(kept);
                    leg.shape = Shape::Ask;
                    return leg;
                }
                Stretch stretch;
                stretch.start = curve->GetNodePercent(q - 1);
                stretch.end = curve->GetNodePercent(q);
                stretch.curved = curved;
                if (curved) {
                    stretch.length = segment->GetLength();
                    stretch.sampleCount = segment->GetSampleCount();
                    stretch.samples = segment->GetSamples().data();
                    stretch.lengths = segment->GetSampleLengths().data();
                    stretch.lengthCount = static_cast<int>(segment->GetSampleLengths().size());
                    // One sample's length each, never falling and never NaN: the first length to
                    // reach a target is then found the same way from any start.
                    const float* lengths = stretch.lengths;
                    // Comparing the first length with itself fails only for NaN, and a NaN further
                    // on fails the >= below. Lengths 0, 2, 2, 5 count as rising and start with
                    // hint 1; 0, 3, 2, 5 get 0.
                    bool rising = stretch.lengthCount == stretch.sampleCount && lengths[0] == lengths[0];
                    for (int k = 1; rising && k < stretch.lengthCount; ++k) {
                        rising = lengths[k] >= lengths[k - 1];
                    }
                    stretch.hint = rising ? 1 : 0;
                } else {
                    stretch.a = *a;
                    stretch.b = *b;
                }
                paths.stretches.push_back(stretch);
            }
            // A single straight segment needs no stretch, since the leg already has both ends.
            if (nodes == 2 && !paths.stretches.back().curved) {
                paths.stretches.resize(kept);
                leg.shape = Shape::Line;
                return leg;
            }
            leg.shape = Shape::Curve;
            leg.first = static_cast<int>(kept);
            // A curve of one node has no stretches; prv_PointOn then falls through to finish,
            // which is that same node.
            leg.count = nodes - 1;
            return leg;
        }
        case MotionObject::MO_ROTATE: {
            const std::vector<VECTOR2>& points = static_cast<const MORotate&>(move).GetPoints();
            leg.shape = Shape::Turn;
            leg.first = static_cast<int>(paths.turns.size());
            paths.turns.push_back(Turn{points.data(), static_cast<int>(points.size())});
            return leg;
        }
        case MotionObject::MO_MULTI: {
            const auto& moves = static_cast<const MOMulti&>(move).GetMoves();
            leg.shape = Shape::Multi;
            // The legs' block first, behind the move itself (asked at a fraction past every
            // leg): a leg that is itself a multi-leg move puts its own after it.
            Leg whole;
            whole.first = static_cast<int>(paths.asked.size());
            paths.asked.push_back(&move);
            paths.inner.push_back(whole);
            // With inner empty and two legs, the move itself is at inner[0], the legs take
            // inner[1] and inner[2], and first is 1. So inner[first - 1] is the whole move, which
            // prv_PointOn relies on.
            leg.first = static_cast<int>(paths.inner.size());
            leg.count = static_cast<int>(moves.size());
            // Room for all the legs is made before any is copied, so that the legs of a nested
            // move cannot land between them.
            paths.inner.resize(paths.inner.size() + moves.size());
            for (std::size_t j = 0; j < moves.size(); ++j) {
                // Kept in a local first: the call can grow inner, and a reference taken into it
                // beforehand would dangle.
                const Leg inner = prv_CopyMove(*moves[j], paths);
                paths.inner[static_cast<std::size_t>(leg.first) + j] = inner;
            }
            return leg;
        }
        default:
            return leg;
    }
}

// Each shape in the same steps, in the same order, as the move's own GetPointAt, so that
// the numbers come out the same to the bit.
VECTOR3 PerformerPositionTable::prv_PointOn(const Leg& leg, float fraction, const SetPaths& paths) {
    switch (leg.shape) {
        case Shape::Line:
            return PointOnLine(leg.begin, leg.finish, fraction);
        case Shape::Curve: {
            if (fraction == 0.0f) {
                return leg.begin;
            }
            if (fraction == 1.0f) {
                return leg.finish;
            }
            const Stretch* stretch = paths.stretches.data() + leg.first;
            const Stretch* end = stretch + leg.count;
            for (; stretch != end; ++stretch) {
                // A fraction on a node belongs to the stretch that ends there. With ends 0.4 and
                // 1, fraction 0.4 is the first stretch at s = 1 and 0.7 the second at s = 0.5.
                if (stretch->end < fraction) {
                    continue;
                }
                const float s = stretch->end == stretch->start
                                    ? 0.0f
                                    : (fraction - stretch->start) / (stretch->end - stretch->start);
                if (!stretch->curved) {
                    return stretch->a + (stretch->b - stretch->a) * s;
                }
                // As BezierSegment::GetPointAt: the first sample whose running length reaches
                // the target ends the step that holds it.
                const auto lengthTo = [stretch](int k) {
                    return stretch->lengthCount == 0 ? 0.0f
                                                     : stretch->lengths[std::clamp(k, 0, stretch->lengthCount - 1)];
                };
                const float target = stretch->length * s;
                int i = 1;
                // With a NaN target every comparison is false, and the walk would stop wherever
                // the hint happened to be. The whole search gives the same answer each time.
                if (stretch->hint > 0 && target == target) {
                    // From where the last step ended: a step of playback moves a sample or two.
                    const float* lengths = stretch->lengths;
                    // Back while the sample before already reaches the target, then forward while
                    // this one does not. With lengths 0, 2, 5, 9, target 4 and hint 3, the walk
                    // goes back to 2 and stays, as 5 reaches 4 and 2 does not.
                    i = stretch->hint;
                    while (i > 1 && lengths[i - 1] >= target) --i;
                    while (i < stretch->sampleCount && lengths[i] < target) ++i;
                    // Can be sampleCount, one past the end: the walk back then reads lengths[i -
                    // 1] first. Never 0, which would switch the hint off.
                    stretch->hint = std::max(i, 1);
                } else {
                    // Halves the samples from 1 on, with n of them still in question from i. For
                    // lengths 0, 1, 2, 3, 4 and target 2.5: n = 4 tests lengths[3], which is not
                    // below, so n = 2; that tests lengths[2], which is below, so i = 3 and n = 0.
                    for (int n = stretch->sampleCount - 1; n > 0;) {
                        const int half = n / 2;
                        if (lengthTo(i + half) < target) {
                            i += half + 1;
                            n -= half + 1;
                        } else {
                            n = half;
                        }
                    }
                }
                if (i >= stretch->sampleCount) {
                    return stretch->samples[stretch->sampleCount - 1];
                }
                // With a hint there is a length for every sample and i lies inside them.
                const float before = stretch->hint > 0 ? stretch->lengths[i - 1] : lengthTo(i - 1);
                const float step = (stretch->hint > 0 ? stretch->lengths[i] : lengthTo(i)) - before;
                // Two samples at the same running length make a step of 0, and the earlier one is
                // taken without dividing. Between lengths 2 and 5, a target of 4 gives f = 2/3.
                const float f = step > 0.0f ? std::clamp((target - before) / step, 0.0f, 1.0f) : 0.0f;
                return stretch->samples[i - 1] + (stretch->samples[i] - stretch->samples[i - 1]) * f;
            }
            return leg.finish;
        }
        case Shape::Turn: {
            const Turn& turn = paths.turns[static_cast<std::size_t>(leg.first)];
            if (turn.count == 0) {
                return VECTOR3();
            }
            // The points are spread evenly over the turn. Five points make 4 steps, so fraction
            // 0.3 gives position 1.2: k = 1 and u = 0.2, a fifth of the way from the second point
            // to the third.
            const int steps = turn.count - 1;
            const double position = static_cast<double>(fraction) * steps;
            const int k = static_cast<int>(std::floor(position));
            // At fraction 1, k equals steps and points[k + 1] would lie past the end. A single
            // point makes 0 steps and also ends here.
            if (k >= steps) {
                return VECTOR3(turn.points[steps]);
            }
            if (k < 0) {
                return VECTOR3(turn.points[0]);
            }
            const float u = static_cast<float>(position - k);
            return VECTOR3(turn.points[k] + (turn.points[k + 1] - turn.points[k]) * u);
        }
        case Shape::Multi: {
            float begin = 0.0f;
            const Leg* inner = paths.inner.data() + leg.first;
            for (int j = 0; j < leg.count; ++j) {
                // Ends are shares of the whole move, so the fraction is scaled to the leg: with
                // ends 0.25 and 1, fraction 0.5 is a third of the way along the second leg.
                const float end = inner[j].end;
                if (end >= fraction) {
                    const float legFraction =
                        end > begin ? std::clamp((fraction - begin) / (end - begin), 0.0f, 1.0f) : 1.0f;
                    return prv_PointOn(inner[j], legFraction, paths);
                }
                begin = end;
            }
            // Past every leg: the move reports it.
            return prv_PointOn(inner[-1], fraction, paths);
        }
        case Shape::Zero:
            return VECTOR3();
        case Shape::Ask:
            break;
    }
    VECTOR3 point;
    paths.asked[static_cast<std::size_t>(leg.first)]->GetPointAt(point, fraction);
    return point;
}

bool PerformerPositionTable::prv_LayOutPaths(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                             SetPaths& paths) {
    paths.first.clear();
    paths.legs.clear();
    paths.inner.clear();
    paths.stretches.clear();
    paths.turns.clear();
    paths.asked.clear();
    paths.first.reserve(performers.size() + 1);
    for (const auto& performer : performers) {
        // Leaves the arrays half laid out; prv_PathsAt then marks them as not built.
        if (performer->GetSetDataCount() < set) {
            return false;
        }
        paths.first.push_back(static_cast<int>(paths.legs.size()));
        for (const auto& move : std::as_const(*performer->GetSetData(set)->GetMotionControl()).GetMoveList()) {
            paths.legs.push_back(prv_CopyMove(*move, paths));
        }
    }
    // One entry beyond the performers closes the last range. Performers with 2, 0 and 3 moves give
    // 0, 2, 2, 5, where the equal pair marks the one without moves.
    paths.first.push_back(static_cast<int>(paths.legs.size()));
    return true;
}

PerformerPositionTable::SetPaths* PerformerPositionTable::prv_PathsAt(
    const std::vector<std::shared_ptr<Performer>>& performers, int set, double percent) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is turned
    // away too.
    if (set < 1 || !(percent >= 0.0 && percent <= 1.0) || performers.empty()) {
        return nullptr;
    }
    // Must come before the reference into _paths is taken, because it may empty that vector.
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
    return &paths;
}

// The same steps, in the same order, as MotionControl::GetPointAt: the move in force
// and the fraction of it.
template <class Put>
void PerformerPositionTable::prv_WalkPaths(const SetPaths& paths, std::size_t performers, float p, Put put) {
    const Leg* legs = paths.legs.data();
    const int* first = paths.first.data();
    for (std::size_t i = 0; i < performers; ++i) {
        const Leg* begin = legs + first[i];
        const Leg* last = legs + first[i + 1];
        if (begin == last) {
            put(i, VECTOR3());
            continue;
        }
        // The first move whose end reaches p is in force, so p on a boundary belongs to the move
        // ending there. With ends 0.5 and 1, p = 0.5 is the end of the first move and 0.75 the
        // middle of the second.
        const Leg* leg = begin;
        while (leg != last && !(leg->end >= p)) ++leg;
        // When p lies past every end, the last move stays in force and the clamp below limits its
        // fraction to 1.
        if (leg == last) {
            --leg;
        }
        float fraction = 0.0f;
        if (leg != begin) {
            const float start = (leg - 1)->end;
            fraction = leg->end != start ? (p - start) / (leg->end - start) : 0.0f;
        } else {
            fraction = leg->end != 0.0f ? p / leg->end : 0.0f;
        }
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        // Most moves are straight: those without a call.
        put(i, leg->shape == Shape::Line ? PointOnLine(leg->begin, leg->finish, fraction)
                                         : prv_PointOn(*leg, fraction, paths));
    }
}

const VECTOR3* PerformerPositionTable::GetPositionsAtPercent(const std::vector<std::shared_ptr<Performer>>& performers,
                                                             int set, double percent) {
    const SetPaths* paths = prv_PathsAt(performers, set, percent);
    if (paths == nullptr) {
        return nullptr;
    }
    _placed.resize(performers.size());
    VECTOR3* placed = _placed.data();
    prv_WalkPaths(*paths, performers.size(), static_cast<float>(percent),
                  [placed](std::size_t i, const VECTOR3& point) { placed[i] = point; });
    return placed;
}

bool PerformerPositionTable::PlaceAtPercent(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                            double percent) {
    const SetPaths* paths = prv_PathsAt(performers, set, percent);
    if (paths == nullptr) {
        return false;
    }
    // A performer that went and one made since can share an address: the places' own count tells.
    const unsigned long long changes = PerformerPlaces::GetChanges();
    // Putting the list in another order takes no place, but prv_CheckOrder has then set _placesAt
    // to 0 through Clear, so the pointers are still gathered again.
    if (_placesAt != changes || _places.size() != performers.size()) {
        _places.resize(performers.size());
        for (std::size_t i = 0; i < performers.size(); ++i) {
            _places[i] = performers[i]->GetPlace();
        }
        _placesAt = changes;
    }
    PerformerPlace* const* places = _places.data();
    // As Performer::UpdateCurrentPosition where every floor is at 0.
    prv_WalkPaths(*paths, performers.size(), static_cast<float>(percent), [places](std::size_t i, VECTOR3 point) {
        PerformerPlace& place = *places[i];
        if (!place.isProp) {
            point[2] = 0.0f;
        }
        place.at = point;
    });
    return true;
}
