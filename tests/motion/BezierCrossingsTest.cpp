/*
 * Checks how a Bezier relates to points beside it and to lines across it. The nearest queries
 * answer with a point or with a percent, a share from 0 to 1 of the whole curve's length. The
 * crossing queries take a line parallel to an axis and answer with the other coordinate of each
 * crossing: IsXOnSegment and IsYOnSegment look at one segment, GetIntersections at the whole
 * outline. Most outlines are built from straight segments, so the expected values can be worked
 * out by hand.
 */
#include "motion/Bezier.h"

#include "BezierTestCurves.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using cdz::test::ExpectNear;
using cdz::test::MakeCurve;
using cdz::test::MakeCurvedCurve;

// The foot of the perpendicular decides: (1, 3) falls on (1, 0), and 1 of 4 units gives 0.25; (3,
// -2) falls on (3, 0) and gives 0.75.
TEST(BezierNearest, StraightCurveProjectsOntoTheChord) {
    const Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    ExpectNear(curve.GetNearestPoint(VECTOR3(1, 3, 0)), VECTOR3(1, 0, 0));
    EXPECT_NEAR(curve.GetNearestPercent(VECTOR3(1, 0, 0)), 0.25f, 1e-6);
    EXPECT_NEAR(curve.GetNearestPercent(VECTOR3(3, -2, 0)), 0.75f, 1e-6);
    // Beyond an end the result stops at the end node instead of following the extended line.
    ExpectNear(curve.GetNearestPoint(VECTOR3(-1, -1, 0)), VECTOR3(0, 0, 0));
    EXPECT_FLOAT_EQ(curve.GetNearestPercent(VECTOR3(-1, -1, 0)), 0.0f);
    ExpectNear(curve.GetNearestPoint(VECTOR3(9, 1, 0)), VECTOR3(4, 0, 0));
}

TEST(BezierNearest, PercentOnAMultiSegmentCurve) {
    const Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(1, 0, 0), VECTOR3(1, 3, 0)});
    // The nearest point is (1, 1.5). It lies 1 + 1.5 = 2.5 units along a curve of length 4, hence
    // 0.625; equal shares per segment would have given 0.75.
    EXPECT_NEAR(curve.GetNearestPercent(VECTOR3(2, 1.5f, 0)), 0.625f, 1e-6);
}

TEST(BezierNearest, CurvedPercentLeadsBackToThePoint) {
    // A clicked point on a curve maps to the percent that gives that point again,
    // so a node inserted there lands under the mouse.
    const Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0)});
    // The tolerances are much wider than for straight segments, where 1e-6 holds.
    for (float percent : {0.1f, 0.37f, 0.5f, 0.83f}) {
        const VECTOR3 point = curve.GetPointAt(percent);
        const float found = curve.GetNearestPercent(point);
        EXPECT_NEAR(found, percent, 0.005f);
        ExpectNear(curve.GetNearestPoint(point), point, 0.05f);
    }
    int index = -1;
    const BezierSegment* segment = curve.GetSegment(0);
    // The curve lies in the plane z = 0, so lifting the point by 5 along z doesn't change which
    // sample is nearest. The index comes back through the pointer, and its start value of -1 can't
    // pass for a result.
    ExpectNear(segment->GetNearestSample(segment->GetSampleAt(42) + VECTOR3(0, 0, 5), &index),
               segment->GetSampleAt(42));
    EXPECT_EQ(index, 42);
}

// One outline cut by one line, with the crossings it should give.
struct CrossingCase {
    std::string name;
    std::vector<VECTOR3> outline;
    // 0 cuts along the line x = value and yields y coordinates; 1 cuts along y = value and yields
    // x coordinates.
    int axis;
    float value;
    // In rising order, not in the order of the segments.
    std::vector<float> expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class BezierCrossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(BezierCrossings, ListsEachPassOnce) {
    const CrossingCase c = GetParam();
    const Bezier curve = MakeCurve(c.outline);
    const auto crossings = curve.GetIntersections(c.axis, c.value, 0.005f);
    // Stops at a wrong count, since the loop indexes the result by the expected size.
    ASSERT_EQ(crossings->size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR((*crossings)[i], c.expected[i], 1e-5);
}

// The first corner is repeated at the end: five nodes make four segments, and the left side exists
// only through that last node.
const std::vector<VECTOR3> kSquare = {VECTOR3(0, 0, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0), VECTOR3(0, 4, 0),
                                      VECTOR3(0, 0, 0)};
// Its corners sit at the middle of each side of the square, so a line can go through two corners
// or just touch one.
const std::vector<VECTOR3> kDiamond = {VECTOR3(2, 0, 0), VECTOR3(4, 2, 0), VECTOR3(2, 4, 0), VECTOR3(0, 2, 0),
                                       VECTOR3(2, 0, 0)};
// A W-shaped outline: two lower corners at y = 0 and an inner peak at (3, 2).
const std::vector<VECTOR3> kNotch = {VECTOR3(0, 4, 0), VECTOR3(1, 0, 0), VECTOR3(3, 2, 0),
                                     VECTOR3(5, 0, 0), VECTOR3(6, 4, 0), VECTOR3(0, 4, 0)};

// A pass through a corner counts once although two segments meet there: x = 2 on the diamond gives
// 0 and 4. Touching a corner without passing to the other side counts for nothing, as x = 4 on the
// diamond or the peak at y = 2. A side lying on the line gives its two ends. NotchBelowThePeak
// cuts four slopes at y = 1: (0,4)-(1,0) at x = 0.75, then 2, 4 and 5.25. SquareHorizontal meets x
// = 4 on segment 1 before x = 0 on segment 3, yet lists 0 first.
INSTANTIATE_TEST_SUITE_P(Outlines, BezierCrossings,
                         ::testing::Values(CrossingCase{"SquareMiddle", kSquare, 0, 2.0f, {0.0f, 4.0f}},
                                           CrossingCase{"SquareLeftEdge", kSquare, 0, 0.0f, {0.0f, 4.0f}},
                                           CrossingCase{"SquareHorizontal", kSquare, 1, 1.0f, {0.0f, 4.0f}},
                                           CrossingCase{"SquareBottomEdge", kSquare, 1, 0.0f, {0.0f, 4.0f}},
                                           CrossingCase{"DiamondThroughCorners", kDiamond, 0, 2.0f, {0.0f, 4.0f}},
                                           CrossingCase{"DiamondTouchesRightCorner", kDiamond, 0, 4.0f, {}},
                                           CrossingCase{"DiamondHorizontalCorners", kDiamond, 1, 2.0f, {0.0f, 4.0f}},
                                           CrossingCase{"DiamondSlopes", kDiamond, 0, 1.0f, {1.0f, 3.0f}},
                                           CrossingCase{"NotchAboveThePeak", kNotch, 1, 3.0f, {0.25f, 5.75f}},
                                           CrossingCase{
                                               "NotchBelowThePeak", kNotch, 1, 1.0f, {0.75f, 2.0f, 4.0f, 5.25f}},
                                           CrossingCase{"NotchTouchesThePeak", kNotch, 1, 2.0f, {0.5f, 5.5f}}),
                         [](const ::testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

TEST(BezierCrossingsSingle, VertexFlagMarksCornerPasses) {
    const Bezier square = MakeCurve(kSquare);
    float y = -1.0f;
    bool vertex = false;
    // x = 0 is the start node of segment 0, so the flag is set; x = 2 below is inside the segment
    // and clears it again.
    EXPECT_TRUE(square.IsXOnSegment(0, 0.0f, y, vertex, 0.005f));
    EXPECT_TRUE(vertex);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_TRUE(square.IsXOnSegment(0, 2.0f, y, vertex, 0.005f));
    EXPECT_FALSE(vertex);
    float x = -1.0f;
    EXPECT_TRUE(square.IsYOnSegment(1, 3.0f, x, vertex, 0.005f));
    EXPECT_FLOAT_EQ(x, 4.0f);
    // Here the segment index comes first and the axis second: segment 0 has no crossing for axis 2
    // at 1.
    EXPECT_FALSE(square.IsOnSegment(0, 2, 1.0f, x, 0.005f, vertex));
}

// Crossing a line along x and crossing its mirror along y are one computation: a
// segment and its mirror image across the diagonal give the same crossing, down to
// segments all but parallel to the line's normal (a near-flat one was once snapped
// to its start along x while the same segment turned on its side was measured).
TEST(BezierCrossingsSingle, MirroredSegmentsCrossAtTheMirroredPoint) {
    struct Case {
        VECTOR3 from, to;
        float value, expected;
    };
    // Each expected value is plain interpolation: from (0, 0) to (10, 0.04), x = 5 is halfway and
    // gives 0.02; from (1, 2) to (5, 10), x = 3 is halfway and gives 6. Snapping the flat first
    // segment to its start would give 0, far outside the 1e-6 allowed.
    for (const Case& c : {Case{VECTOR3(0, 0, 0), VECTOR3(10, 0.04f, 0), 5.0f, 0.02f},
                          Case{VECTOR3(0, 0, 0), VECTOR3(10, -0.03f, 0), 2.5f, -0.0075f},
                          Case{VECTOR3(1, 2, 0), VECTOR3(5, 10, 0), 3.0f, 6.0f},
                          Case{VECTOR3(-4, 3, 0), VECTOR3(4, -1, 0), 0.0f, 1.0f}}) {
        const Bezier curve = MakeCurve({c.from, c.to});
        // Swapping x and y of both ends turns the question "y at x = value" into "x at y = value"
        // with the same answer.
        const Bezier mirrored = MakeCurve({VECTOR3(c.from[1], c.from[0], 0), VECTOR3(c.to[1], c.to[0], 0)});
        // Start values that no case expects, so an output left unwritten fails the comparison. The
        // flag starts as true for the same reason.
        float alongX = -99.0f;
        float alongY = -99.0f;
        bool vertex = true;
        EXPECT_TRUE(curve.IsXOnSegment(0, c.value, alongX, vertex, 0.005f));
        EXPECT_FALSE(vertex);
        EXPECT_TRUE(mirrored.IsYOnSegment(0, c.value, alongY, vertex, 0.005f));
        EXPECT_NEAR(alongX, c.expected, 1e-6) << c.value;
        EXPECT_NEAR(alongY, c.expected, 1e-6) << c.value;
    }
}

// A single node has no segment to cross. The flag started as true, so it must be cleared even when
// nothing is found.
TEST(BezierCrossingsSingle, TooFewNodesOrBadIndexReportsNoCrossing) {
    Bezier one;
    one.AddNode(VECTOR3(1, 1, 0));
    float coordinate = 0.0f;
    bool vertex = true;
    EXPECT_FALSE(one.IsXOnSegment(0, 1.0f, coordinate, vertex, 0.005f));
    EXPECT_FALSE(vertex);
    EXPECT_FALSE(one.IsYOnSegment(0, 1.0f, coordinate, vertex, 0.005f));
    // The result is an empty list that can be dereferenced, not a null pointer.
    EXPECT_TRUE(one.GetIntersections(0, 1.0f, 0.005f)->empty());

    const Bezier square = MakeCurve(kSquare);
    // The square's segments are 0 to 3, so 7 and -1 lie beyond either end.
    EXPECT_FALSE(square.IsXOnSegment(7, 2.0f, coordinate, vertex, 0.005f));
    EXPECT_FALSE(square.IsYOnSegment(-1, 2.0f, coordinate, vertex, 0.005f));
}
