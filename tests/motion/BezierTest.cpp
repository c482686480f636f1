/*
 * Checks the Bezier curve model through its public calls: how a percent of the length maps to a
 * point, heading and segment, and how adding, deleting, splitting, moving and flipping change the
 * nodes, segments and handles. Most cases build a curve from node positions with MakeCurve, which
 * joins them straight, or MakeCurvedCurve, which then turns every segment into type 3. They query
 * or edit it and compare positions within a tolerance, since the results come out of float
 * arithmetic. Cases that place handles by hand switch auto smoothing off first. The last case
 * installs a key reader outside the curve and has to clear it again.
 */
#include "motion/Bezier.h"
#include "CaseNames.h"

#include "BezierTestCurves.h"
#include "foundation/Extents.h"
#include "foundation/HeldKeys.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <cmath>
#include <ostream>

using cdz::test::ExpectNear;
using cdz::test::MakeCurve;
using cdz::test::MakeCurvedCurve;

TEST(Bezier, DefaultNodesAreTwoAtTheOriginJoinedStraight) {
    Bezier curve(true);
    EXPECT_EQ(curve.GetNodeCount(), 2);
    // Parts count nodes and segments together: two nodes and the one segment between them make
    // three.
    EXPECT_EQ(curve.GetParts().size(), 3u);
    // Type 2 is the straight segment, without control points; type 3 is the curved one with two.
    EXPECT_EQ(curve.GetSegmentType(0), 2);
    EXPECT_EQ(Bezier().GetNodeCount(), 0);
    EXPECT_EQ(curve.GetDisplayMode(), 532);
    EXPECT_TRUE(curve.GetAutoSmooth());
}

TEST(Bezier, InvalidIndexesGiveTheFallbacks) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    // Two nodes have indexes 0 and 1 and one segment has index 0, so 2 and -1 miss the nodes and 1
    // misses the segments. Objects come back as null, a type as 0, and a length or percent as -1,
    // which no real one can be.
    EXPECT_EQ(curve.GetNode(2), nullptr);
    EXPECT_EQ(curve.GetNodePosition(-1), nullptr);
    EXPECT_EQ(curve.GetSegment(1), nullptr);
    EXPECT_EQ(curve.GetSegmentType(1), 0);
    EXPECT_FLOAT_EQ(curve.GetSegmentLength(-1), -1.0f);
    EXPECT_FLOAT_EQ(curve.GetNodePercent(5), -1.0f);
    EXPECT_FLOAT_EQ(curve.GetNodePercent(1), 1.0f);
}

struct StraightCase {
    VECTOR3 to;
    float percent;
    VECTOR3 point;
    // In degrees: 90 points along +x, 180 along +y, 270 along -x, and -y is given as 360, not 0.
    float heading;
};
// gtest picks this up through PrintToString, and the suite below builds its test names from that
// text. Two cases with the same end and percent would get the same name, which gtest rejects.
void PrintTo(const StraightCase& c, std::ostream* os) {
    *os << "to (" << c.to[0] << ", " << c.to[1] << ") at " << c.percent;
}
class BezierStraight : public ::testing::TestWithParam<StraightCase> {};

TEST_P(BezierStraight, GivesPointAndHeading) {
    const StraightCase c = GetParam();
    // The curve starts at the origin, so the expected point is the end scaled by the percent: (-2,
    // 0) at 0.75 gives (-1.5, 0).
    const Bezier curve = MakeCurve({VECTOR3(0, 0, 0), c.to});
    ExpectNear(curve.GetPointAt(c.percent), c.point);
    EXPECT_NEAR(curve.GetAngleAt(c.percent), c.heading, 1e-3);
}

// The first three cases share one line to show that the heading holds at both ends as well as
// inside. The diagonal to (2, 2) lies midway between 90 and 180, hence 135.
INSTANTIATE_TEST_SUITE_P(Directions, BezierStraight,
                         ::testing::Values(StraightCase{VECTOR3(4, 0, 0), 0.25f, VECTOR3(1, 0, 0), 90.0f},
                                           StraightCase{VECTOR3(4, 0, 0), 0.0f, VECTOR3(0, 0, 0), 90.0f},
                                           StraightCase{VECTOR3(4, 0, 0), 1.0f, VECTOR3(4, 0, 0), 90.0f},
                                           StraightCase{VECTOR3(0, -2, 0), 0.5f, VECTOR3(0, -1, 0), 360.0f},
                                           StraightCase{VECTOR3(0, 2, 0), 0.5f, VECTOR3(0, 1, 0), 180.0f},
                                           StraightCase{VECTOR3(-2, 0, 0), 0.75f, VECTOR3(-1.5f, 0, 0), 270.0f},
                                           StraightCase{VECTOR3(2, 2, 0), 0.5f, VECTOR3(1, 1, 0), 135.0f}),
                         [](const auto& info) { return cdz::test::TestNameOf(::testing::PrintToString(info.param)); });

TEST(Bezier, OutOfRangePercentGivesTheFirstNode) {
    const Bezier curve = MakeCurve({VECTOR3(1, 2, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0)});
    // Percents are not clamped to the nearer end: 1.5 gives the first node (1, 2), not the last
    // one (4, 4).
    for (float percent : {-0.1f, 1.5f}) {
        ExpectNear(curve.GetPointAt(percent), VECTOR3(1, 2, 0));
        // Starts at an impossible index so the check below proves that the call wrote 0 here.
        int segment = -1;
        EXPECT_FLOAT_EQ(curve.GetLocalPercent(percent, segment), 0.0f);
        EXPECT_EQ(segment, 0);
    }
    ExpectNear(Bezier().GetPointAt(0.5f), VECTOR3(0, 0, 0));
}

TEST(Bezier, NodePercentsFollowTheLength) {
    // The segments are 1 and 3 long, so the total is 4 and the middle node sits at 1 / 4.
    const Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(1, 0, 0), VECTOR3(1, 3, 0)});
    EXPECT_FLOAT_EQ(curve.GetLength(), 4.0f);
    EXPECT_FLOAT_EQ(curve.GetNodePercent(1), 0.25f);
    // 0.625 of 4 is 2.5 units: 1 is used up by the first segment and 1.5 of the second segment's 3
    // remain, which gives (1, 1.5) and the local percent 0.5 checked below.
    ExpectNear(curve.GetPointAt(0.625f), VECTOR3(1, 1.5f, 0));
    EXPECT_NEAR(curve.GetAngleAt(0.1f), 90.0f, 1e-3);
    EXPECT_NEAR(curve.GetAngleAt(0.5f), 180.0f, 1e-3);
    int segment = -1;
    EXPECT_NEAR(curve.GetLocalPercent(0.625f, segment), 0.5f, 1e-5);
    EXPECT_EQ(segment, 1);
    // The result here is the node that ends the segment the percent falls in: 0.0 lies in segment
    // 0 and gives 1, while 0.3 is past 0.25 and gives 2.
    EXPECT_EQ(curve.GetNodeIndexAtPercent(0.0f), 1);
    EXPECT_EQ(curve.GetNodeIndexAtPercent(0.3f), 2);
}

TEST(Bezier, CoincidentNodesGiveZeroLengthsAndFullInnerPercents) {
    Bezier curve = MakeCurve({VECTOR3(2, 2, 0), VECTOR3(2, 2, 0), VECTOR3(2, 2, 0)});
    curve.SetAllSegmentTypes(3);
    EXPECT_FLOAT_EQ(curve.GetSegmentLength(0), 0.0f);
    EXPECT_FLOAT_EQ(curve.GetSegmentLength(1), 0.0f);
    // The total length is zero, so a share of it cannot be had by division; the inner node reports
    // the full 1.0 instead.
    EXPECT_FLOAT_EQ(curve.GetNode(1)->GetPercent(), 1.0f);
    ASSERT_EQ(curve.GetSegment(0)->GetSampleCount(), 150);
    // A curved segment keeps its 150 samples even without extent, and every one has to sit on the
    // shared position.
    for (const VECTOR3& s : curve.GetSegment(0)->GetSamples()) EXPECT_EQ(s, VECTOR3(2, 2, 0));
    ExpectNear(curve.GetPointAt(0.5f), VECTOR3(2, 2, 0));
}

TEST(Bezier, CurvedSegmentIsSampledOnTheCubic) {
    const Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 0, 0)});
    const BezierSegment* segment = curve.GetSegment(0);
    ASSERT_EQ(segment->GetSampleCount(), 150);
    ExpectNear(segment->GetSampleAt(0), VECTOR3(0, 0, 0));
    ExpectNear(segment->GetSampleAt(149), VECTOR3(3, 0, 0));
    // An index past the last sample, 149, gives the last sample.
    ExpectNear(segment->GetSampleAt(500), VECTOR3(3, 0, 0));
    // The S-shape is point-symmetric about the chord's middle.
    ExpectNear(curve.GetPointAt(0.5f), VECTOR3(1.5f, 0, 0), 2e-3f);
    // The chord is 3 long, so a greater length shows that the segment really bends.
    EXPECT_GT(curve.GetLength(), 3.0f);
}

TEST(Bezier, StraightToCurvedPlacesParallelHandles) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(3, 0, 0)});
    // The type comes first, then the index. The new handles sit about (0.7, 0.7) from the start
    // and (-0.7, -0.7) from the end, parallel and roughly 1 long on a chord of 3. They lie on
    // opposite sides of the chord, which makes an S.
    curve.SetSegmentTypeAfter(3, 0);
    const BezierSegment* segment = curve.GetSegment(0);
    ASSERT_EQ(segment->GetControlPointCount(), 2);
    ExpectNear(segment->GetControlPointAt(0), VECTOR3(0.7f, 0.7f, 0), 0.01f);
    ExpectNear(segment->GetControlPointAt(1), VECTOR3(2.3f, -0.7f, 0), 0.01f);
    // Turning the segment straight again drops both handles, and the length returns to that of the
    // chord.
    curve.SetSegmentTypeAfter(2, 0);
    EXPECT_EQ(curve.GetSegmentType(0), 2);
    EXPECT_EQ(curve.GetSegment(0)->GetControlPointCount(), 0);
    EXPECT_FLOAT_EQ(curve.GetLength(), 3.0f);
}

TEST(Bezier, CurvedHeadingFollowsTheTangent) {
    // Quarter-like arc from (0,0) heading +x to (2,2) heading +y.
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(2, 2, 0)});
    // Auto smoothing places handles itself, so it is off while the test sets its own.
    curve.SetAutoSmooth(false);
    curve.SetSegmentTypeAfter(3, 0);
    // The last two arguments are the segment and the handle within it: 0 belongs to its start
    // node, 1 to its end node.
    curve.MoveControlPoint(VECTOR2(1.1f, 0), 0, 0);
    curve.MoveControlPoint(VECTOR2(2, 0.9f), 0, 1);
    // Comes after both moves, so the headings below are read from the finished shape.
    curve.RecalculateSegments();
    EXPECT_NEAR(curve.GetAngleAt(0.0f), 90.0f, 1.0f);
    // The handles are symmetric about the arc's middle, so the heading there is midway between 90
    // and 180.
    EXPECT_NEAR(curve.GetAngleAt(0.5f), 135.0f, 2.0f);
    EXPECT_NEAR(curve.GetAngleAt(0.9999f), 180.0f, 1.0f);
}

TEST(Bezier, SteadyPercentGivesSteadyTravel) {
    // A performer advancing by equal percents covers equal distances: no jitter
    // between stored samples.
    const Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0), VECTOR3(10, 6, 0)});
    // Three segments of 150 samples give far fewer samples than steps, so about four steps fall
    // between neighbouring samples. Snapping to the nearest sample would show up as steps of zero
    // followed by long ones.
    const int steps = 2000;
    const float expected = curve.GetLength() / steps;
    VECTOR3 previous = curve.GetPointAt(0.0f);
    for (int k = 1; k <= steps; ++k) {
        const VECTOR3 point = curve.GetPointAt(static_cast<float>(k) / steps);
        // The distance is measured straight between two points of a curve, so it may differ a
        // little from the travel along it; 5 percent leaves room for that.
        EXPECT_NEAR(GetLength(point - previous), expected, expected * 0.05f) << "step " << k;
        previous = point;
    }
}

TEST(Bezier, AutoSmoothMakesLevelHandlesAtAPeak) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(1, 1, 0), VECTOR3(2, 0, 0)});
    curve.SetAllSegmentTypes(3);
    const VECTOR3 before = curve.GetSegment(0)->GetControlPointAt(1);
    const VECTOR3 after = curve.GetSegment(1)->GetControlPointAt(0);
    // About 0.354. The neighbours (0, 0) and (2, 0) are level, so the handles at the peak are too,
    // at about (0.646, 1) and (1.354, 1).
    const float expected = 2.0f * std::sqrt(2.0f) / 8.0f;
    ExpectNear(before, VECTOR3(1 - expected, 1, 0), 1e-5f);
    ExpectNear(after, VECTOR3(1 + expected, 1, 0), 1e-5f);
    EXPECT_TRUE(curve.GetNode(1)->IsSmooth());
}

TEST(Bezier, MovingAControlPointMirrorsAcrossASmoothNodeOnly) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(2, 0, 0), VECTOR3(4, 0, 0)});
    curve.SetAutoSmooth(false);
    // The handle lands (-0.5, 1) from the node at (2, 0). Its partner in the next segment takes
    // the opposite offset (0.5, -1), which puts it at (2.5, -1).
    curve.MoveControlPoint(VECTOR2(1.5f, 1), 0, 1);
    ExpectNear(curve.GetSegment(1)->GetControlPointAt(0), VECTOR3(2.5f, -1, 0));
    // Once the node is no longer smooth, the partner stays where the earlier move left it.
    curve.GetNode(1)->SetSmooth(false);
    curve.MoveControlPoint(VECTOR2(1.5f, 2), 0, 1);
    ExpectNear(curve.GetSegment(1)->GetControlPointAt(0), VECTOR3(2.5f, -1, 0));
}

TEST(Bezier, AddNodeAtKeepsTheCurvedShape) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0)});
    // Copied before the edit, as the reference for shape and length.
    const Bezier original = curve;
    const VECTOR3 target = curve.GetPointAt(0.3f);
    curve.AddNodeAt(0.3f);
    ASSERT_EQ(curve.GetNodeCount(), 4);
    // The flag survives the insertion, yet the checks below show that the curve is not smoothed
    // into another shape around the new node.
    EXPECT_TRUE(curve.GetAutoSmooth());
    ExpectNear(*curve.GetNodePosition(1), target, 1e-3f);
    EXPECT_NEAR(curve.GetLength(), original.GetLength(), 1e-3f);
    // Same shape, same length: every percent lands where it did before.
    for (int k = 0; k <= 100; ++k) {
        const float percent = static_cast<float>(k) / 100.0f;
        ExpectNear(curve.GetPointAt(percent), original.GetPointAt(percent), 3e-3f);
    }
}

TEST(Bezier, AddNodeAtOnAStraightSegment) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    curve.AddNodeAt(0.75f);
    ASSERT_EQ(curve.GetNodeCount(), 3);
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(3, 0, 0));
    EXPECT_FLOAT_EQ(curve.GetNodePercent(1), 0.75f);
    // Halves the first segment, which now runs from 0 to 3, so the new node lands at 1.5.
    EXPECT_TRUE(curve.SplitSegment(0));
    EXPECT_EQ(curve.GetNodeCount(), 4);
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(1.5f, 0, 0));
    // Four nodes leave segments 0 to 2, so 3 is out of range and nothing is split.
    EXPECT_FALSE(curve.SplitSegment(3));
}

TEST(Bezier, AddNodeInsertsAfterTheGivenNode) {
    Bezier curve;
    curve.AddNode(VECTOR3(0, 0, 0));
    EXPECT_EQ(curve.GetNodeCount(), 1);
    curve.AddNode(VECTOR3(4, 0, 0));
    // Without an index a node goes to the end; with index 0 it goes in after node 0 and pushes (4,
    // 0) on to index 2.
    curve.AddNode(VECTOR3(2, 2, 0), 0);
    ASSERT_EQ(curve.GetNodeCount(), 3);
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(2, 2, 0));
    ExpectNear(*curve.GetNodePosition(2), VECTOR3(4, 0, 0));
}

TEST(Bezier, DeleteNodeKeepsAtLeastTwo) {
    Bezier two = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    // With two nodes left, the request is ignored.
    two.DeleteNode(1);
    EXPECT_EQ(two.GetNodeCount(), 2);

    Bezier three = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0)});
    three.SetSegmentTypeAfter(3, 1);
    three.SetSelectedSegment(1);
    // Deleting the last node takes the curved segment 1 with it. The straight segment 0 remains,
    // and the selection, which would now point past the end, falls back to it.
    three.DeleteNode(2);
    ASSERT_EQ(three.GetNodeCount(), 2);
    EXPECT_EQ(three.GetParts().size(), 3u);
    EXPECT_EQ(three.GetSegmentType(0), 2);
    EXPECT_EQ(three.GetSelectedSegment(), 0);

    Bezier middle = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0)});
    // Deleting an inner node joins its neighbours, so (4, 4) moves up to index 1.
    middle.DeleteNode(1);
    ExpectNear(*middle.GetNodePosition(1), VECTOR3(4, 4, 0));
}

TEST(Bezier, SplitAtTheEndTakesTheWholeCurve) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0)});
    // Nothing lies beyond 1.0, so all three nodes go to the returned curve and the source is left
    // empty.
    auto first = curve.SplitAt(1.0f);
    EXPECT_EQ(first->GetNodeCount(), 3);
    EXPECT_EQ(curve.GetNodeCount(), 0);
    EXPECT_TRUE(curve.GetParts().empty());
}

TEST(Bezier, SplitAtHalfReturnsTheFirstHalfAndKeepsTheRest) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    // The cut point appears twice, as the last node of the returned half and the first node of the
    // half that stays in the source.
    auto first = curve.SplitAt(0.5f);
    ASSERT_EQ(first->GetNodeCount(), 2);
    ASSERT_EQ(curve.GetNodeCount(), 2);
    ExpectNear(*first->GetNodePosition(0), VECTOR3(0, 0, 0));
    ExpectNear(*first->GetNodePosition(1), VECTOR3(2, 0, 0));
    ExpectNear(*curve.GetNodePosition(0), VECTOR3(2, 0, 0));
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(4, 0, 0));
    // Smoothing a cut piece afresh could bend it away from the original, so it comes back with
    // smoothing off.
    EXPECT_FALSE(first->GetAutoSmooth());
}

TEST(Bezier, SplitAtOnACurveKeepsBothHalvesOnTheShape) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0), VECTOR3(9, 5, 0)});
    curve.SetAutoSmooth(false);
    const Bezier original = curve;
    auto first = curve.SplitAt(0.6f);
    EXPECT_NEAR(first->GetLength() + curve.GetLength(), original.GetLength(), 2e-3f);
    ExpectNear(*curve.GetNodePosition(0), original.GetPointAt(0.6f), 2e-3f);
    ExpectNear(*first->GetNodePosition(first->GetNodeCount() - 1), *curve.GetNodePosition(0));
    // The cut adds a node to each half, so four nodes become six.
    EXPECT_EQ(first->GetNodeCount() + curve.GetNodeCount(), original.GetNodeCount() + 2);
}

TEST(Bezier, MoveNodeCarriesItsHandles) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(2, 0, 0), VECTOR3(4, 0, 0)});
    curve.SetAutoSmooth(false);
    const VECTOR3 before = curve.GetSegment(0)->GetControlPointAt(1);
    const VECTOR3 after = curve.GetSegment(1)->GetControlPointAt(0);
    // The node goes from (2, 0) to (2, 1), so the handles on both sides must shift by the same (0,
    // 1).
    curve.MoveNode(2.0f, 1.0f, 1, true);
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(2, 1, 0));
    ExpectNear(curve.GetSegment(0)->GetControlPointAt(1), before + VECTOR3(0, 1, 0));
    ExpectNear(curve.GetSegment(1)->GetControlPointAt(0), after + VECTOR3(0, 1, 0));
}

TEST(Bezier, MoveNodeOfAMissingNode) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0), VECTOR3(4, 4, 0)});
    const Bezier original = curve;
    // There are three nodes, so index 5 names none of them and no node may move.
    curve.MoveNode(9.0f, 9.0f, 5, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*curve.GetNodePosition(i), *original.GetNodePosition(i));

    Bezier empty;
    // On a curve without nodes the same kind of call creates two: node 0 at the origin and node 1
    // at the position asked for.
    empty.MoveNode(3.0f, 1.0f, 1, 1);
    ASSERT_EQ(empty.GetNodeCount(), 2);
    ExpectNear(*empty.GetNodePosition(0), VECTOR3(0, 0, 0));
    ExpectNear(*empty.GetNodePosition(1), VECTOR3(3, 1, 0));
}

TEST(Bezier, FlipMirrorsNodesAndHandlesAboutTheCentre) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(4, 2, 0)});
    curve.SetAutoSmooth(false);
    const VECTOR3 handle = curve.GetSegment(0)->GetControlPointAt(0);
    // Without a given centre the curve flips about its own. Here x runs from 0 to 4, so each x
    // becomes 4 - x, for handles as well, and y stays.
    curve.Flip(0);
    ExpectNear(*curve.GetNodePosition(0), VECTOR3(4, 0, 0));
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(0, 2, 0));
    ExpectNear(curve.GetSegment(0)->GetControlPointAt(0), VECTOR3(4 - handle[0], handle[1], 0));
    // Mode 1 flips y, here about the given centre: y becomes 10 - y, which takes node 1 from 2 to
    // 8.
    curve.Flip(1, VECTOR3(0, 5, 0));
    ExpectNear(*curve.GetNodePosition(1), VECTOR3(0, 8, 0));
}

TEST(Bezier, CopyIsDeepAndAddsToExtents) {
    Bezier curve = MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(-1, 2, 0)});
    curve.SetColour(VECTOR4(1, 0, 0, 1));
    Bezier copy(curve);
    // Editing the source after the copy was made shows that the two share no nodes.
    curve.MoveNode(10.0f, 10.0f, 1, 1);
    ExpectNear(*copy.GetNodePosition(1), VECTOR3(3, 4, 0));
    EXPECT_EQ(copy.GetColour(), VECTOR4(1, 0, 0, 1));
    EXPECT_EQ(copy.GetSegment(1)->GetSampleCount(), 150);
    Extents extents;
    // Returns how many nodes were added. They span -1 to 3 and 0 to 4, hence the centre (1, 2);
    // the bulge of the curved segments does not count.
    EXPECT_EQ(copy.AddToExtents(extents), 3);
    ExpectNear(extents.GetCentre(), VECTOR3(1, 2, 0));
}

// A click on a segment adds a node there while Alt is held: the keys come from the
// reader the window side installs, the model reads no keyboard of its own.
TEST(BezierPickClick, AltHeldAtTheClickAddsANode) {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 0, 0)});
    // No reader is installed yet, so no key counts as held and the click adds nothing.
    curve.HandlePickClick(2, {3, 0}, VECTOR3(1, 0, 0));
    EXPECT_EQ(curve.GetNodeCount(), 2);
    cdz::SetHeldModifierKeysReader([] { return static_cast<int>(wxMOD_ALT); });
    curve.HandlePickClick(2, {3, 0}, VECTOR3(1, 0, 0));
    // The reader outlives this curve, so it has to be cleared or later tests would still see Alt
    // held. Without a reader the held keys read as 0.
    cdz::SetHeldModifierKeysReader(nullptr);
    EXPECT_EQ(curve.GetNodeCount(), 3);
    EXPECT_EQ(cdz::HeldModifierKeys(), 0);
}
