#pragma once

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "undo/UndoSingleton.h"

#include "ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cdz::test {

// A drill of sets (counts and tempo each) with the model side of the timeline and
// the playback step attached, on a clock the test moves.
class TimelineFixture : public ::testing::Test {
protected:
    struct SetShape {
        int counts;
        float tempo;
    };

    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        sets = DrillSetListSingleton::GetInstance();
        performers = PerformerListSingleton::GetInstance();
        timeline = std::make_unique<PanelTimeline>();
        main = std::make_unique<PanelMain>();
        main->SetTimeline(timeline.get());
        sets->SetTimeline(timeline.get());
        performers->SetTimeline(timeline.get());
    }
    void TearDown() override {
        performers->StopPlayback();
        UndoSingleton::DeleteInstance();
        sets->SetTimeline(nullptr);
        performers->SetTimeline(nullptr);
        main.reset();
        timeline.reset();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Build(const std::vector<SetShape>& shapes) {
        for (const SetShape& shape : shapes) {
            sets->AddNewSet(shape.counts, -1, false, true);
            sets->SetTempo(shape.tempo, sets->GetNumberOfSets());
        }
        sets->SetCurrentSetAndCount(1, 0);
    }
    // A performer walking straight along x: at x = set - 1 in every set.
    std::shared_ptr<Performer> AddWalker() {
        std::shared_ptr<Performer> walker = performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
        for (int set = 2; set <= sets->GetNumberOfSets(); ++set) {
            walker->SetFieldPosition(VECTOR3(static_cast<float>(set - 1), 0.0f, 0.0f), set, 0);
        }
        return walker;
    }
    // One playback step after ms more on the clock.
    void Step(long long ms) {
        clock.Advance(ms);
        main->UpdateView();
    }

    ManualClock clock;
    DrillSetListSingleton* sets = nullptr;
    PerformerListSingleton* performers = nullptr;
    std::unique_ptr<PanelTimeline> timeline;
    std::unique_ptr<PanelMain> main;
};

}  // namespace cdz::test
