#pragma once
// A marching band for the playback benches: 358 performers over 35 sets of 16
// counts in two subsets, with straight, curved, turning and two-leg moves and
// count events of several kinds in every set. At count 12 of every set the band
// changes uniform, between the default one and kChangedUniform: both are made with
// the program and copied into every home, so that where bodies are loaded each
// change dresses every body anew, as a user's drill does. The change is added as the
// program adds a user's, so that each set starts in the uniform the one before ended in.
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
#include "foundation/PerformerModels.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"
#include "../tests/support/MoveKinds.h"

#include <cmath>
#include <memory>

namespace cdz::bench {
constexpr int kSets = 35;
constexpr int kCounts = 16;
constexpr int kPerformers = 358;
constexpr const char* kChangedUniform = "Crimson";
// The count of every set at which the band changes uniform.
constexpr int kChangeCount = 12;

inline VECTOR3 Spot(int performer, int set) {
    return VECTOR3(-13.0f + float(performer % 20) * 1.3f + 0.5f * std::sin(set * 0.7f + performer),
                   -6.0f + float(performer / 20) * 0.7f + 0.3f * float(set % 3), 0.0f);
}

// The band, with as many performers as asked (358 unless told).
inline void BuildBand(int performers = kPerformers) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int set = 1; set <= kSets; ++set) {
        sets->AddNewSet(kCounts, -1, false, true);
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int i = 0; i < performers; ++i) {
        const VECTOR3 first = Spot(i, 1);
        std::shared_ptr<Performer> performer = list->AddNewPerformer(first[0], first[1], PerformerModels::kMaleModelName);
        for (int set = 2; set <= kSets; ++set) {
            performer->SetFieldPosition(Spot(i, set), set, 0);
        }
    }
    for (int set = 1; set < kSets; ++set) {
        sets->SplitSubsetAt(set, kCounts / 2);
    }
    for (int i = 0; i < performers; ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerList()[i];
        for (int set = 1; set < kSets; ++set) {
            MotionControl* motion = performer->GetSetData(set)->GetMotionControl();
            const auto [first, second] = cdz::test::MoveKindPair((i + set) % 4, Spot(i, set), Spot(i, set + 1));
            motion->GetMoveList() = {first, second};
            motion->CalculatePercentOfSet(kCounts);
            CountControl* events = motion->GetCountControl();
            events->AddCountEvent(0, new CEMarchingTechnique(CEMarchingTechnique::STYLE_STRAIGHT_LEG));
            events->AddCountEvent(3, new CEAngleLowerBody(float(set * 10 % 360)));
            events->AddCountEvent(8, new CEInstrumentPose(CEInstrumentPose::POSE_ATTENTION));
            performer->AddCountEvent(set, kChangeCount, new CEUniformChange(set % 2 ? "Cadenzia" : kChangedUniform));
        }
    }
}
}  // namespace cdz::bench
