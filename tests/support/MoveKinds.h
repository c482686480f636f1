#pragma once
// Moves of every kind for drills built in tests and benches.
#include "motion/Bezier.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionObject.h"

#include <memory>
#include <utility>

namespace cdz::test {

inline std::shared_ptr<MotionObject> Straight(const VECTOR3& a, const VECTOR3& b, int counts) {
    auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    move->SetBeginPosition(a);
    move->SetEndPosition(b);
    move->SetCounts(counts);
    return move;
}

// The two moves of a set of two 8-count subsets that take a performer from a to b by
// way of a point beside their middle: kind 0 two straight moves, 1 a curve first,
// 2 a quarter turn first, 3 a halt and then a two-leg move.
inline std::pair<std::shared_ptr<MotionObject>, std::shared_ptr<MotionObject>> MoveKindPair(int kind, const VECTOR3& a,
                                                                                            const VECTOR3& b) {
    const VECTOR3 middle = (a + b) * 0.5f + VECTOR3(0.0f, 0.8f, 0.0f);
    std::shared_ptr<MotionObject> first;
    std::shared_ptr<MotionObject> second = Straight(middle, b, 8);
    switch (kind % 4) {
        case 0:
            first = Straight(a, middle, 8);
            break;
        case 1: {
            auto curve = std::static_pointer_cast<MOBezier>(Straight(a, middle, 8));
            curve->GetBezier()->AddNode((a + middle) * 0.5f + VECTOR3(0.5f, 0.5f, 0.0f), 0);
            curve->GetBezier()->SetAllSegmentTypes(3);
            first = curve;
            break;
        }
        case 2: {
            auto turn = std::make_shared<MORotate>();
            turn->SetAngle(90.0f);
            turn->SetCentres(middle, middle);
            turn->SetBeginPosition(a);
            turn->SetCounts(8);
            first = turn;
            second = Straight(turn->GetPointAt(1.0f), b, 8);
            break;
        }
        default: {
            auto multi = std::make_shared<MOMulti>();
            auto leg1 = Straight(a, middle, 4);
            leg1->SetPercentOfSet(0.5f);
            auto leg2 = Straight(middle, b, 4);
            leg2->SetPercentOfSet(1.0f);
            multi->AddMove(leg1);
            multi->AddMove(leg2);
            multi->SetCounts(8);
            first = Straight(a, a, 8);
            second = multi;
            break;
        }
    }
    first->SetSubset(0);
    second->SetSubset(1);
    return {first, second};
}

}  // namespace cdz::test
