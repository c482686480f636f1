#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include <memory>
#include <vector>

class MotionObject;
class Performer;
struct PerformerPlace;

// Every performer's position at each whole count of a set, kept between steps: a
// count's column is computed on first use and again once any move, the set's counts
// or the list of performers has changed. A column lies in list order in one array,
// so that reading every performer's position at a count reads nothing else.
// For playback, at any percent of a set, it keeps each set's moves of all performers
// in one array, with what placing on them reads (a line's ends, a curve's stretches, a
// turn's points) copied in: a step walks arrays instead of every move's objects.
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
    // Places everyone at a percent of a set where every floor is at 0: the points of
    // GetPositionsAtPercent written straight into each performer's place (Performer::GetPlace),
    // at height 0 unless the performer is a prop. The performers themselves are not read.
    // False, and nobody placed, where GetPositionsAtPercent gives null.
    bool PlaceAtPercent(const std::vector<std::shared_ptr<Performer>>& performers, int set, double percent);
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
    // What a move is made of, copied out of the move so that placing reads arrays: a
    // straight line, a curve's stretches, a turn's points, or a multi-leg move's legs.
    // A move the table cannot copy exactly is asked (Ask); an empty curve stands at the origin.
    enum class Shape : unsigned char { Line, Curve, Turn, Multi, Zero, Ask };
    // One move of one performer: the share of the set (or, for a leg of a multi-leg
    // move, of that move) at its end. Small, as a step reads every performer's.
    struct Leg {
        float end = 0.0f;
        Shape shape = Shape::Ask;
        // Curve: stretches[first..first+count); Turn: turns[first]; Multi: inner[first..first+count);
        // Ask: asked[first].
        int first = 0;
        int count = 0;
        // Line: its two ends; Curve: its first and last node.
        VECTOR3 begin;
        VECTOR3 finish;
    };
    // The stretch of a curve between two nodes, at the shares of the curve its nodes stand at.
    struct Stretch {
        float start = 0.0f;
        float end = 0.0f;
        bool curved = false;
        float length = 0.0f;
        int sampleCount = 0;
        // Straight: the two nodes; curved: the segment's samples and the lengths up to each.
        VECTOR3 a;
        VECTOR3 b;
        const VECTOR3* samples = nullptr;
        const float* lengths = nullptr;
        int lengthCount = 0;
        // Where the last search of the lengths ended (0: the lengths do not rise steadily, so
        // always search them whole): playback asks at nearby shares step after step.
        mutable int hint = 0;
    };
    struct Turn {
        const VECTOR2* points = nullptr;
        int count = 0;
    };
    struct SetPaths {
        // The change count the paths were laid out at; 0: never, or not possible.
        unsigned long long builtAt = 0;
        // Performer i's moves are legs[first[i]] up to legs[first[i + 1]].
        std::vector<int> first;
        std::vector<Leg> legs;
        std::vector<Leg> inner;
        std::vector<Stretch> stretches;
        std::vector<Turn> turns;
        std::vector<const MotionObject*> asked;
    };
    static Leg prv_CopyMove(const MotionObject& move, SetPaths& paths);
    static Leg prv_CopyShape(const MotionObject& move, SetPaths& paths);
    static VECTOR3 prv_PointOn(const Leg& leg, float fraction, const SetPaths& paths);
    bool prv_SameOrder(const std::vector<std::shared_ptr<Performer>>& performers) const;
    // The set's paths laid out for the list, after checking its order; null where the set or
    // the percent is out of range or the paths cannot be laid out.
    SetPaths* prv_PathsAt(const std::vector<std::shared_ptr<Performer>>& performers, int set, double percent);
    // Each performer's point at the share p of the set, handed to put(i, point) in list order.
    template <class Put>
    static void prv_WalkPaths(const SetPaths& paths, std::size_t performers, float p, Put put);
    void prv_CheckOrder(const std::vector<std::shared_ptr<Performer>>& performers);
    bool prv_LayOutPaths(const std::vector<std::shared_ptr<Performer>>& performers, int set, SetPaths& paths);

    std::vector<SetColumns> _sets;
    std::vector<SetPaths> _paths;
    std::vector<VECTOR3> _placed;
    std::vector<PerformerPlace*> _places;
    // The places' change count (PerformerPlaces::GetChanges) _places was gathered at; 0: never.
    unsigned long long _placesAt = 0;
    // The list the columns were computed for: the bytes of its shared pointers, in list order.
    std::vector<unsigned char> _order;
};
