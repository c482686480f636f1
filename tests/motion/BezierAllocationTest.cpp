// Playback samples every performer's curve in every frame: the sampling queries
// must not touch the heap. This program counts every plain allocation.
#include "motion/Bezier.h"

#include "BezierTestCurves.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

TEST(BezierAllocation, SamplingQueriesDoNotAllocate) {
    const Bezier curve =
        cdz::test::MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0), VECTOR3(10, 6, 0)});
    const long before = cdz::test::AllocationCount();
    float sum = 0.0f;
    for (int k = 0; k <= 1000; ++k) {
        const float percent = static_cast<float>(k) / 1000.0f;
        sum += curve.GetPointAt(percent)[0] + curve.GetAngleAt(percent);
        int segment = 0;
        sum += curve.GetLocalPercent(percent, segment);
    }
    EXPECT_EQ(cdz::test::AllocationCount() - before, 0);
    EXPECT_GT(sum, 0.0f);

    // The counter itself sees allocations: copying the curve allocates its parts.
    const long beforeCopy = cdz::test::AllocationCount();
    const Bezier copy(curve);
    EXPECT_GT(cdz::test::AllocationCount() - beforeCopy, 0);
}
