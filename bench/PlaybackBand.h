#pragma once
// A marching band for the playback benches: 358 performers over 35 sets of 16
// counts in two subsets, with straight, curved, turning and two-leg moves and
// count events of several kinds in every set.
#include "motion/Bezier.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerModels.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"

#include <cmath>
#include <memory>

namespace cdz::bench {
constexpr int kSets = 35;
constexpr int kCounts = 16;
constexpr int kPerformers = 358;

inline VECTOR3 Spot(int performer, int set) {
    return VECTOR3(-13.0f + float(performer % 20) * 1.3f + 0.5f * std::sin(set * 0.7f + performer),
                   -6.0f + float(performer / 20) * 0.7f + 0.3f * float(set % 3), 0.0f);
}

inline std::shared_ptr<MotionObject> Straight(const VECTOR3& a, const VECTOR3& b, int counts) {
    auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    move->SetBeginPosition(a);
    move->SetEndPosition(b);
    move->SetCounts(counts);
    return move;
}

inline void BuildBand() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int set = 1; set <= kSets; ++set) {
        sets->AddNewSet(kCounts, -1, false, true);
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int i = 0; i < kPerformers; ++i) {
        const VECTOR3 first = Spot(i, 1);
        std::shared_ptr<Performer> performer = list->AddNewPerformer(first[0], first[1], PerformerModels::kMaleModelName);
        for (int set = 2; set <= kSets; ++set) {
            performer->SetFieldPosition(Spot(i, set), set, 0);
        }
    }
    for (int set = 1; set < kSets; ++set) {
        sets->SplitSubsetAt(set, kCounts / 2);
    }
    for (int i = 0; i < kPerformers; ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerList()[i];
        for (int set = 1; set < kSets; ++set) {
            MotionControl* motion = performer->GetSetData(set)->GetMotionControl();
            const VECTOR3 a = Spot(i, set);
            const VECTOR3 b = Spot(i, set + 1);
            const VECTOR3 middle = (a + b) * 0.5f + VECTOR3(0.0f, 0.8f, 0.0f);
            std::shared_ptr<MotionObject> first;
            std::shared_ptr<MotionObject> second;
            switch ((i + set) % 4) {
                case 0:
                    first = Straight(a, middle, 8);
                    second = Straight(middle, b, 8);
                    break;
                case 1: {
                    auto curve = std::static_pointer_cast<MOBezier>(Straight(a, middle, 8));
                    curve->GetBezier()->AddNode((a + middle) * 0.5f + VECTOR3(0.5f, 0.5f, 0.0f), 0);
                    curve->GetBezier()->SetAllSegmentTypes(3);
                    first = curve;
                    second = Straight(middle, b, 8);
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
            motion->GetMoveList() = {first, second};
            motion->CalculatePercentOfSet(kCounts);
            CountControl* events = motion->GetCountControl();
            events->AddCountEvent(0, new CEMarchingTechnique(CEMarchingTechnique::STYLE_STRAIGHT_LEG));
            events->AddCountEvent(3, new CEAngleLowerBody(float(set * 10 % 360)));
            events->AddCountEvent(8, new CEInstrumentPose(CEInstrumentPose::POSE_ATTENTION));
            events->AddCountEvent(12, new CEUniformChange(set % 2 ? "Cadenzia" : "Parade"));
        }
    }
}
}  // namespace cdz::bench
