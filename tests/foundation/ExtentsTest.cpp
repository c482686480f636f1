/*
 * Checks a box that grows point by point and remembers which points were its extremes. The tests
 * cover the empty box, a single point, ties and a reset, using one helper to build a box and
 * another to compare coordinates.
 */
#include "foundation/Extents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
void ExpectPoint(const VECTOR3& actual, float x, float y, float z = 0.0f) {
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
}

// Adds the points in the given order, which decides ties.
Extents ExtentsOf(const std::vector<VECTOR3>& points) {
    Extents extents;
    for (const VECTOR3& p : points) extents.Add(p);
    return extents;
}
}  // namespace

TEST(Extents, NewBoxIsAllOrigin) {
    Extents extents;
    EXPECT_TRUE(extents.IsEmpty());
    for (const VECTOR3& p :
         {extents.GetLeft(), extents.GetRight(), extents.GetTop(), extents.GetBottom(), extents.GetCentre()}) {
        ExpectPoint(p, 0, 0);
    }
}

TEST(Extents, FirstPointIsEveryExtremeAndCentreDropsZ) {
    const Extents extents = ExtentsOf({VECTOR3(3, -2, 7)});
    for (const VECTOR3& p : {extents.GetLeft(), extents.GetRight(), extents.GetTop(), extents.GetBottom()}) {
        ExpectPoint(p, 3, -2, 7);
    }
    ExpectPoint(extents.GetCentre(), 3, -2, 0);
}

// Each extreme is a point that was added, not a corner of the box: the top is (1, 5). The centre
// is the middle of the ranges, (0 + 2) / 2 and (0 + 5) / 2.
TEST(Extents, KeepsWholeExtremePoints) {
    const Extents extents = ExtentsOf({VECTOR3(0, 0, 0), VECTOR3(2, 0, 0), VECTOR3(1, 5, 0)});
    ExpectPoint(extents.GetLeft(), 0, 0);
    ExpectPoint(extents.GetRight(), 2, 0);
    ExpectPoint(extents.GetTop(), 1, 5);
    ExpectPoint(extents.GetBottom(), 0, 0);
    ExpectPoint(extents.GetCentre(), 1, 2.5);
}

TEST(Extents, TiesKeepTheFirstButBottomPrefersSmallerX) {
    const Extents bottom = ExtentsOf({VECTOR3(3, -1, 0), VECTOR3(1, -1, 0)});
    ExpectPoint(bottom.GetBottom(), 1, -1);
    const Extents top = ExtentsOf({VECTOR3(1, 4, 0), VECTOR3(5, 4, 0)});
    ExpectPoint(top.GetTop(), 1, 4);
    const Extents left = ExtentsOf({VECTOR3(0, 1, 0), VECTOR3(0, 2, 0)});
    ExpectPoint(left.GetLeft(), 0, 1);
}

// After the reset the extremes read as the origin, but the centre stays at (2, 1) until the next
// point replaces it.
TEST(Extents, ResetStartsANewBoxButKeepsTheCentreUntilThen) {
    Extents extents = ExtentsOf({VECTOR3(0, 0, 0), VECTOR3(4, 2, 0)});
    extents.Reset();
    EXPECT_TRUE(extents.IsEmpty());
    ExpectPoint(extents.GetLeft(), 0, 0);
    ExpectPoint(extents.GetCentre(), 2, 1);
    extents.Add(VECTOR3(10, 10, 0));
    ExpectPoint(extents.GetLeft(), 10, 10);
    ExpectPoint(extents.GetCentre(), 10, 10);
}
