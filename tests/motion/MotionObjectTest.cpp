/*
 * Checks motion objects by what they answer for a fraction of the move from 0 to 1: position,
 * heading and length, and then how splitting, moving an end, cloning, assigning and storing them
 * change those answers. Small builders supply a straight curve and a quarter circle whose geometry
 * can be worked out by hand, and a shared point check compares the results. Headings run 90
 * towards positive x, 180 towards positive y and 270 towards negative x. Splitting and setting an
 * end change the object itself, so expected values taken from a move must be read before such a
 * call.
 */
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

// The tolerance covers x and y only; z must be exactly zero, since these moves stay in the plane.
void ExpectMovePoint(const VECTOR3& actual, float x, float y, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_EQ(actual[2], 0.0f);
}

std::shared_ptr<MOBezier> StraightMove(float x0, float y0, float x1, float y1) {
    auto move = std::make_shared<MOBezier>();
    move->SetBeginPosition(VECTOR3(x0, y0, 0.0f));
    move->SetEndPosition(VECTOR3(x1, y1, 0.0f));
    return move;
}

// A quarter turn about the origin from (2, 0).
std::shared_ptr<MORotate> QuarterCircle() {
    auto move = std::make_shared<MORotate>();
    move->SetAngle(90.0f);
    move->SetCentres(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));
    // Setting the start leaves the centres at the origin here, because following the start is not
    // switched on. The end is derived: (2, 0) turned by 90 degrees gives (0, 2).
    move->SetBeginPosition(VECTOR3(2, 0, 0));
    return move;
}

TEST(MotionObject, CreateMOMakesCurvesAndRotationsOnly) {
    EXPECT_EQ(MotionObject::CreateMO(2), nullptr);
    EXPECT_EQ(MotionObject::CreateMO(-1), nullptr);
    auto curve = MotionObject::CreateMO(0);
    ASSERT_NE(std::dynamic_pointer_cast<MOBezier>(curve), nullptr);
    EXPECT_EQ(curve->GetType(), 0);
    EXPECT_EQ(curve->GetCounts(), 8);
    EXPECT_EQ(curve->GetStepTiming(), 1.0f);
    EXPECT_NE(std::dynamic_pointer_cast<MORotate>(MotionObject::CreateMO(1)), nullptr);
}

TEST(MotionObject, StraightMoveGivesPointAndHeading) {
    auto move = StraightMove(0, 0, 8, 0);
    ExpectMovePoint(move->GetPointAt(0.5f), 4, 0);
    EXPECT_NEAR(move->GetAngleAt(0.5f), 90.0f, 1e-3);
    EXPECT_NEAR(move->GetLength(), 8.0f, 1e-4);
    // From a quarter to three quarters is half of the 8 units, so 4.
    EXPECT_NEAR(move->GetLengthBetween(0.25f, 0.75f), 4.0f, 1e-4);
}

TEST(MotionObject, StraightMoveSplitsIntoTwoJoinedParts) {
    auto move = StraightMove(0, 0, 8, 0);
    // 16 differs from the default of 8, so the count checks below can tell an untouched default
    // from a copied value.
    move->SetCounts(16);
    // The returned object is the part before the split and the move itself becomes the rest: 0.25
    // of 8 puts the joint at x = 2.
    auto first = move->SplitAt(0.25f);
    ExpectMovePoint(first->GetPointAt(0.0f), 0, 0);
    ExpectMovePoint(first->GetPointAt(1.0f), 2, 0);
    ExpectMovePoint(move->GetPointAt(0.0f), 2, 0);
    ExpectMovePoint(move->GetPointAt(1.0f), 8, 0);
    EXPECT_EQ(first->GetCounts(), 8) << "the caller sets the first part's counts";
    EXPECT_EQ(move->GetCounts(), 16);
}

TEST(MotionObject, QuarterCircleHasItsPointsEndAndLength) {
    auto move = QuarterCircle();
    // 51 points, both ends included, bound 50 chords of 1.8 degrees each.
    EXPECT_EQ(move->GetPoints().size(), 51u);
    ExpectMovePoint(VECTOR3(move->GetEnd()), 0, 2);
    // 50 chords of a quarter circle of radius 2.
    EXPECT_NEAR(move->GetLength(), std::numbers::pi_v<float>, 2e-3);
    // Each chord is 2 * 2 * sin(0.9 degrees), and 50 of them give about 3.14146. The tolerance is
    // tighter than the gap of about 0.00013 to pi, so this tells the chord sum from the true arc.
    EXPECT_NEAR(move->GetLength(), 200.0 * std::sin(std::numbers::pi / 200.0), 1e-4);
    // A 1.8 degree chord leans 0.9 degrees from the tangent at its end, so a tolerance of 1 degree
    // accepts a heading taken from the first or last chord.
    EXPECT_NEAR(move->GetAngleAt(0.0f), 180.0f, 1.0f);
    EXPECT_NEAR(move->GetAngleAt(1.0f), 270.0f, 1.0f);
}

TEST(MotionObject, RotatingMoveArrivesWhenItsCountsEnd) {
    auto move = QuarterCircle();
    ExpectMovePoint(move->GetPointAt(1.0f), 0, 2);
    ExpectMovePoint(move->GetPointAt(0.0f), 2, 0);
    // Not early: just before the end it is still on its way.
    const VECTOR3 nearEnd = move->GetPointAt(50.0f / 51.0f);
    // At 50/51 the turn has reached about 88.2 degrees, where x is about 0.06. Scaling the
    // fraction by the 51 points instead of the 50 chords would already land on the last point.
    EXPECT_GT(nearEnd[0], 0.01f);
    // Halfway is the point halfway round, 45 degrees.
    ExpectMovePoint(move->GetPointAt(0.5f), std::sqrt(2.0f), std::sqrt(2.0f));
    // Fractions outside 0 to 1 are held at the nearer end.
    ExpectMovePoint(move->GetPointAt(1.5f), 0, 2);
    ExpectMovePoint(move->GetPointAt(-0.5f), 2, 0);
}

TEST(MotionObject, RotatingMoveWithoutRadiusIsStraight) {
    auto move = std::make_shared<MORotate>();
    move->SetAngle(90.0f);
    move->SetCentres(VECTOR3(1, 1, 0), VECTOR3(5, 1, 0));
    // The start lies on the first centre, so the turn has nothing to swing and the path is just
    // the centre's slide from (1, 1) to (5, 1).
    move->SetBeginPosition(VECTOR3(1, 1, 0));
    ExpectMovePoint(VECTOR3(move->GetEnd()), 5, 1);
    ExpectMovePoint(move->GetPointAt(0.5f), 3, 1);
    EXPECT_NEAR(move->GetLength(), 4.0f, 1e-4);
}

TEST(MotionObject, QuarterCircleSplitsAtHalf) {
    auto move = QuarterCircle();
    // Taken before the split, which shortens this move to its second half.
    const VECTOR3 middle = move->GetPointAt(0.5f);
    auto first = std::dynamic_pointer_cast<MORotate>(move->SplitAt(0.5f));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetAngle(), 45.0f, 1e-4);
    ExpectMovePoint(first->GetPointAt(0.0f), 2, 0);
    ExpectMovePoint(first->GetPointAt(1.0f), middle[0], middle[1]);
    ExpectMovePoint(VECTOR3(first->GetCentre1()), 0, 0);

    EXPECT_NEAR(move->GetAngle(), 45.0f, 1e-4);
    ExpectMovePoint(VECTOR3(move->GetCentre1()), 0, 0);
    ExpectMovePoint(move->GetPointAt(0.0f), std::sqrt(2.0f), std::sqrt(2.0f));
    ExpectMovePoint(move->GetPointAt(1.0f), 0, 2);
    EXPECT_NEAR(first->GetLength() + move->GetLength(), std::numbers::pi_v<float>, 2e-3);
}

TEST(MotionObject, RotatingMoveEndsAndBeginsMoveItsCentres) {
    auto move = QuarterCircle();
    // The end is the second centre plus the turned offset (0, 2), so an end of (1, 2) needs that
    // centre at (1, 0).
    move->SetEndPosition(VECTOR3(1, 2, 0));
    ExpectMovePoint(VECTOR3(move->GetCentre2()), 1, 0);
    ExpectMovePoint(move->GetPointAt(1.0f), 1, 2);

    auto carried = QuarterCircle();
    carried->SetCentreFollowsStart(true);
    // The start shifts by (1, 1) and takes the first centre along, which keeps the offset at (2,
    // 0).
    carried->SetBeginPosition(VECTOR3(3, 1, 0));
    ExpectMovePoint(VECTOR3(carried->GetCentre1()), 1, 1);
    ExpectMovePoint(carried->GetPointAt(0.0f), 3, 1);
    // The second centre stays: the centre slides back to the origin over the move.
    ExpectMovePoint(carried->GetPointAt(1.0f), 0, 2);
}

TEST(MotionObject, MultiMoveAnswersBySubMoveAndCopiesCarryThem) {
    auto multi = std::make_shared<MOMulti>();
    auto first = StraightMove(0, 0, 4, 0);
    first->SetPercentOfSet(0.5f);
    auto second = StraightMove(4, 0, 4, 4);
    // The shares are cumulative: each is the fraction at which its leg ends, so the second leg has
    // 1.0 and covers 0.5 to 1.0.
    second->SetPercentOfSet(1.0f);
    multi->AddMove(first);
    multi->AddMove(second);
    multi->SetCounts(12);
    multi->SetSubset(2);
    EXPECT_NEAR(multi->GetLength(), 8.0f, 1e-4);
    // Each leg is walked over its own share of the move: halfway through each half.
    ExpectMovePoint(multi->GetPointAt(0.25f), 2, 0);
    ExpectMovePoint(multi->GetPointAt(0.75f), 4, 2);
    // Across the boundary between the legs the performer moves on, it does not jump.
    ExpectMovePoint(multi->GetPointAt(0.49f), 3.92f, 0, 1e-3f);
    ExpectMovePoint(multi->GetPointAt(0.5f), 4, 0);
    // 0.01 past the boundary is 0.02 of the second leg, and 0.02 of 4 units is 0.08.
    ExpectMovePoint(multi->GetPointAt(0.51f), 4, 0.08f, 1e-3f);
    EXPECT_NEAR(multi->GetAngleAt(1.0f), 180.0f, 1e-3);

    auto copy = std::dynamic_pointer_cast<MOMulti>(multi->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetMoves().size(), 2u);
    EXPECT_NE(copy->GetMoves()[0], first) << "sub-moves are cloned, not shared";
    EXPECT_EQ(copy->GetCounts(), 12);
    EXPECT_EQ(copy->GetSubset(), 2);
    ExpectMovePoint(copy->GetPointAt(0.75f), 4, 2);

    MOMulti empty;
    // With no sub-moves the answers are zero rather than a failure.
    EXPECT_EQ(empty.GetAngleAt(0.5f), 0.0f);
    ExpectMovePoint(empty.GetPointAt(0.5f), 0, 0);
}

TEST(MotionObject, AssignmentAcrossKindsIsRefused) {
    MOBezier curve;
    curve.SetCounts(3);
    MORotate rotate;
    rotate.SetCounts(5);
    // Through the base type the kinds can only be compared at run time; on a mismatch the target
    // keeps its own values, here 3 counts.
    curve = static_cast<const MotionObject&>(rotate);
    EXPECT_EQ(curve.GetCounts(), 3);
    rotate = static_cast<const MotionObject&>(curve);
    EXPECT_EQ(rotate.GetCounts(), 5);
}

TEST(MotionObject, JsonOfRotatingMoveIsScaledByTen) {
    auto move = QuarterCircle();
    JsonValue record = JsonValue::object();
    move->EmitJson(record);
    const JsonValue& path = record["path"];
    EXPECT_EQ(path["type"], "rotate");
    EXPECT_NEAR(path["start"][0].get<double>(), 20.0, 1e-4);
    EXPECT_NEAR(path["end"][1].get<double>(), 20.0, 1e-3);
    // Only coordinates are scaled; the angle is written in plain degrees.
    EXPECT_EQ(path["angle"], 90.0);

    MORotate read;
    // Reading divides by ten again, and whole and decimal numbers are both accepted.
    read.ConvertJson(JsonValue::parse(R"({"type": "rotate", "start": [20, 0], "end": [0, 20],
        "center1": [0, 0], "center2": [0.0, 0.0], "angle": 90})"));
    ExpectMovePoint(read.GetPointAt(1.0f), 0, 2);
    EXPECT_NEAR(read.GetLength(), move->GetLength(), 1e-5);
}

TEST(MotionObject, UnknownStoredTypeReadsAsCurvedMove) {
    std::ostringstream out;
    {
        cdz::files::TextOArchive ar(out);
        // The type number goes before the object, the order in which the loader reads them.
        // CreateMO returns null for unknown numbers such as 2, whereas loading 7 falls back to a
        // curve.
        const int type = 7;
        ar << type;
        const MOBezier move;
        ar << move;
    }
    std::istringstream in(out.str());
    cdz::files::CheckedTextIArchive ar(in);
    std::shared_ptr<MotionObject> read = MotionObject::LoadThisMO(ar, 0);
    EXPECT_NE(std::dynamic_pointer_cast<MOBezier>(read), nullptr);
}

}  // namespace
