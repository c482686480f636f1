/*
 * Builds curves from node positions for the Bezier tests, either straight or with every segment
 * set to type 3, and compares vectors one component at a time within a tolerance.
 */
#pragma once

#include "motion/Bezier.h"

#include <gtest/gtest.h>

#include <vector>

namespace cdz::test {

inline Bezier MakeCurve(const std::vector<VECTOR3>& points) { return Bezier(static_cast<int>(points.size()), points); }

inline Bezier MakeCurvedCurve(const std::vector<VECTOR3>& points) {
    Bezier curve = MakeCurve(points);
    curve.SetAllSegmentTypes(3);
    return curve;
}

inline void ExpectNear(const VECTOR3& actual, const VECTOR3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual[0], expected[0], tolerance);
    EXPECT_NEAR(actual[1], expected[1], tolerance);
    EXPECT_NEAR(actual[2], expected[2], tolerance);
}

}  // namespace cdz::test
