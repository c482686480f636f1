// Playback places every performer in every frame: the position queries must not
// touch the heap. This program counts every plain allocation.
#include "performers/Performer.h"

#include "PerformerTestSupport.h"
#include "motion/Bezier.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

class PerformerAllocation : public PerformerFixture {};

TEST_F(PerformerAllocation, PositionQueriesDoNotAllocate) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(4, 4, 0), 2, 0);
    auto curve =
        std::make_shared<Bezier>(3, std::vector<VECTOR3>{VECTOR3(0, 0, 0), VECTOR3(2, 5, 0), VECTOR3(4, 4, 0)});
    curve->SetAllSegmentTypes(3);
    p->SetPathForSubset(1, curve, 0);
    Add(1, 1);

    const long before = cdz::test::AllocationCount();
    float sum = 0.0f;
    for (int set = 1; set <= 3; ++set) {
        for (int count = -1; count <= 8; ++count) {
            sum += p->ComputePositionAt(set, count)[0];
            p->SetPositionAtPercent(set, count / 8.0);
            p->UpdateCurrentPosition(set, count);
            sum += p->GetPosition()[1];
        }
    }
    EXPECT_EQ(cdz::test::AllocationCount() - before, 0);
    EXPECT_GT(sum, 0.0f);
}
