/*
 * Tests MotionControl, the ordered list of moves for one set together with the count events of
 * that set. A move has counts, a subset number and the percent of the set at which it ends.
 * Lookups by percent and by count only agree while these values fit together, so Fill works out
 * the percents whenever a test puts in its own moves. The tests ask for points, lengths and steps,
 * edit subsets and holds and look at the neighbouring moves, and then send whole controls through
 * copying, archive and JSON. The JSON tests take the counts of a set from the shared
 * DrillSetListSingleton, which they clear before use.
 */
#include "motion/CEAngleLowerBody.h"
#include "motion/CEUniformChange.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionControl.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The counts of a set, as the performer's set data hands them to its moves.
int CountsOfSet(int set) { return DrillSetListSingleton::GetInstance()->GetCountsForSet(set); }

// Compares only x and y; the third coordinate is not looked at.
void ExpectControlPoint(const VECTOR3& actual, float x, float y, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
}

// The percent of the set is not filled in here, because it depends on the other moves of the list;
// Fill computes it afterwards.
std::shared_ptr<MotionObject> StraightFor(float x0, float y0, float x1, float y1, int counts, int subset,
                                          bool subhold = false) {
    auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    move->SetBeginPosition(VECTOR3(x0, y0, 0.0f));
    move->SetEndPosition(VECTOR3(x1, y1, 0.0f));
    move->SetCounts(counts);
    move->SetSubset(subset);
    move->SetSubhold(subhold);
    return move;
}

// A control holding exactly the given moves, with percents for their counts.
void Fill(MotionControl& control, std::vector<std::shared_ptr<MotionObject>> moves) {
    // The moves go in first, since GetTotalCounts adds up the list as it is then. With exactly
    // this total the last move ends at 1 and no move's counts change.
    control.GetMoveList() = std::move(moves);
    control.CalculatePercentOfSet(control.GetTotalCounts());
}

std::vector<int> CountsOf(const MotionControl& control) {
    std::vector<int> counts;
    for (const auto& move : control.GetMoveList()) counts.push_back(move->GetCounts());
    return counts;
}

std::vector<int> SubsetsOf(const MotionControl& control) {
    std::vector<int> subsets;
    for (const auto& move : control.GetMoveList()) subsets.push_back(move->GetSubset());
    return subsets;
}

// Moves of 8, 4 and 4 counts along the x axis: 0..8, 8..12, 12..16.
class ThreeMoves : public ::testing::Test {
protected:
    void SetUp() override {
        // One unit per count, so x equals the count everywhere: percent 0.625 of 16 counts is
        // count 10 and x = 10.
        Fill(_control,
             {StraightFor(0, 0, 8, 0, 8, 0), StraightFor(8, 0, 12, 0, 4, 1), StraightFor(12, 0, 16, 0, 4, 2)});
    }
    MotionControl _control;
};

// A new control already has one move of 8 counts, so tests that need their own moves replace the
// list instead of adding to it.
TEST(MotionControl, NewControlHoldsOneDefaultMove) {
    MotionControl control;
    ASSERT_EQ(control.GetMoveList().size(), 1u);
    EXPECT_EQ(control.GetMoveList()[0]->GetCounts(), 8);
    EXPECT_EQ(control.GetTotalCounts(), 8);
    EXPECT_EQ(control.GetCountControl()->GetLastCount(), 0);
}

// A percent is the place where a move ends, not its share: 8 / 16, 12 / 16 and 16 / 16.
TEST_F(ThreeMoves, PercentsFollowTheSetCounts) {
    _control.CalculatePercentOfSet(16);
    std::vector<float> percents;
    for (const auto& move : _control.GetMoveList()) percents.push_back(move->GetPercentOfSet());
    EXPECT_EQ(percents, (std::vector<float>{0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(CountsOf(_control), (std::vector<int>{8, 4, 4}));

    // With 20 counts the call also changes a move: the first two keep theirs and end at 8 / 20 and
    // 12 / 20, and the last one takes the remaining 20 - 12 = 8 counts.
    _control.CalculatePercentOfSet(20);
    percents.clear();
    for (const auto& move : _control.GetMoveList()) percents.push_back(move->GetPercentOfSet());
    EXPECT_EQ(percents, (std::vector<float>{0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(CountsOf(_control), (std::vector<int>{8, 4, 8}));
}

TEST_F(ThreeMoves, PointAtAPercentFallsInTheRightMove) {
    // 0.625 is halfway through the second move.
    ExpectControlPoint(_control.GetPointAt(0.625f), 10, 0);
    ExpectControlPoint(_control.GetPointAt(0.25f), 4, 0);
    ExpectControlPoint(_control.GetPointAt(0.875f), 14, 0);
    ExpectControlPoint(_control.GetPointAt(1.0f), 16, 0);
    ExpectControlPoint(_control.GetPointAt(0.0f), 0, 0);
    // Travel in the direction of positive x has the angle 90, asked by percent or by count.
    EXPECT_NEAR(_control.GetAngleAt(0.7f), 90.0f, 1e-3);
    EXPECT_NEAR(_control.GetAngleAtCount(9), 90.0f, 1e-3);
}

// A count on a boundary belongs to the move that starts there: 8 gives the second move, which ends
// at 12. Count 16 has no move starting at it and stays with the last one.
TEST_F(ThreeMoves, MoveAtACount) {
    int end = 0;
    EXPECT_EQ(_control.GetMOIndexAtCount(8, end), 1);
    EXPECT_EQ(end, 12);
    EXPECT_EQ(_control.GetMOIndexAtCount(7, end), 0);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(_control.GetMOIndexAtCount(16, end), 2);
    EXPECT_EQ(end, 16);

    float fraction = -1.0f;
    // Count 10 is (10 - 8) / 4 = 0.5 of the way through the second move.
    EXPECT_EQ(_control.GetMOIndexAndFractionAtCount(10, fraction), 1);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    short index = -1;
    // Only a start counts: 12 begins the third move, while 10 lies inside the second and finds
    // nothing.
    EXPECT_TRUE(_control.FindMOStartingAtCount(12, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(_control.FindMOStartingAtCount(10, index));
}

TEST_F(ThreeMoves, LengthsAndStepSizes) {
    EXPECT_NEAR(_control.GetTotalLength(), 16.0f, 1e-4);
    EXPECT_NEAR(_control.GetLengthOfSubset(1), 4.0f, 1e-4);
    // Adds parts of three moves: 4 units left of the first, 4 of the second and 2 of the third.
    EXPECT_NEAR(_control.GetLengthBetweenCounts(4, 14), 10.0f, 1e-3);
    // The percents are counts 8.8 and 11.2, both inside the second move, so 2.4 units lie between
    // them.
    EXPECT_NEAR(_control.GetLengthBetweenPercents(0.55f, 0.7f), 2.4f, 1e-3);
    EXPECT_NEAR(_control.GetStepSizeAtCount(3), 1.0f, 1e-5);
    // A step timing of 2 means two steps to a count: 4 units over 4 * 2 steps make steps of 0.5.
    _control.SetStepTimingOfSubset(1, 2.0f);
    EXPECT_NEAR(_control.GetStepSizeAtCount(9), 0.5f, 1e-5);
    EXPECT_NEAR(_control.GetMaxStepSizeOfSubset(1), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(_control.GetStepTimingOfSubset(1), 2.0f);
}

// The largest step of a subset is kept between questions; after any change of the
// moves it is the one a control without kept answers (a fresh copy) gives.
TEST_F(ThreeMoves, TheKeptLargestStepFollowsEveryChangeOfTheMoves) {
    // The control is asked before the copy exists, so these answers are its own. Subset 3 has no
    // move and checks that the answer for a missing subset agrees as well.
    auto expectFresh = [this](const char* after) {
        std::vector<float> kept;
        for (int subset = 0; subset <= 3; ++subset) {
            kept.push_back(_control.GetMaxStepSizeOfSubset(subset));
        }
        {
            const MotionControl fresh(_control);
            for (int subset = 0; subset <= 3; ++subset) {
                EXPECT_FLOAT_EQ(kept[size_t(subset)], fresh.GetMaxStepSizeOfSubset(subset))
                    << after << ", subset " << subset;
            }
        }
        // Kept again once the copy's moves are gone, so that the next change alone must clear them.
        for (int subset = 0; subset <= 3; ++subset) {
            _control.GetMaxStepSizeOfSubset(subset);
        }
    };
    expectFresh("nothing");
    EXPECT_NEAR(_control.GetMaxStepSizeOfSubset(1), 1.0f, 1e-5);
    _control.SetStepTimingOfSubset(1, 2.0f);
    expectFresh("a new step timing");
    EXPECT_NEAR(_control.GetMaxStepSizeOfSubset(1), 0.5f, 1e-5);
    // This changes the move directly and calls nothing on the control, so a kept answer has to
    // notice changes made behind the control's back.
    _control.GetMoveList()[1]->SetCounts(2);
    expectFresh("fewer counts");
    // The third move now runs from 12 to 30, which is 18 units in 4 counts or steps of 4.5, far
    // above the 1.0 kept before.
    _control.GetMoveList()[2]->SetEndPosition(VECTOR3(30.0f, 0.0f, 0.0f));
    expectFresh("a longer move");
    EXPECT_GT(_control.GetMaxStepSizeOfSubset(2), 1.5f);
}

TEST_F(ThreeMoves, SubsetLookups) {
    int index = -1;
    EXPECT_TRUE(_control.FindFirstMOOfSubset(2, index));
    EXPECT_EQ(index, 2);
    // A failed search still writes 0 to the index, which is also a valid position, so only the
    // returned bool tells whether the subset exists.
    EXPECT_FALSE(_control.FindFirstMOOfSubset(5, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(_control.GetNextSubset(0, &index), 1);
    // -1 stands for no subset, here after the last one and below for a move index past the end of
    // the list.
    EXPECT_EQ(_control.GetNextSubset(2), -1);
    EXPECT_EQ(_control.FindPreviousSubset(2, &index), 1);
    EXPECT_EQ(_control.GetLastSubset(), 2);
    EXPECT_EQ(_control.GetSubsetCount(), 3);
    EXPECT_EQ(_control.GetSubsetOfMO(3), -1);
    ExpectControlPoint(_control.GetStartPointOfSubset(2), 12, 0);
    // A subset without a move falls back to the nearest lower one above 0.
    _control.GetMoveList()[2]->SetSubset(4);
    // The subsets are now 0, 1 and 4, so a question for 3 is answered with the move of subset 1.
    EXPECT_EQ(_control.GetMOForSubset(3, &index), _control.GetMoveList()[1]);
    EXPECT_EQ(index, 1);
}

// The turn starts at (2, 0) and goes 90 degrees around the origin, which ends at (0, 2). Percent
// 0.75 is the middle of the second move, so 45 degrees: both coordinates are 2 * cos 45, the
// square root of 2.
TEST(MotionControl, RotatingAndCurvedMovesAnswerThroughTheControl) {
    MotionControl control;
    auto turn = std::make_shared<MORotate>();
    turn->SetAngle(90.0f);
    turn->SetBeginPosition(VECTOR3(2, 0, 0));
    turn->SetCounts(8);
    Fill(control, {StraightFor(4, 0, 2, 0, 8, 0), turn});
    turn->SetSubset(1);
    ExpectControlPoint(control.GetPointAt(1.0f), 0, 2);
    ExpectControlPoint(control.GetPointAt(0.75f), std::sqrt(2.0f), std::sqrt(2.0f));
}

// The first argument is the number of the new subset, the second the count of the cut. At one unit
// per count the cut at 3 lies at x = 3, and both halves must meet there.
TEST(MotionControl, SplitAtACountStartsANewSubset) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 8, 0, 8, 0)});
    control.SplitMOAtCount(1, 3);
    ASSERT_EQ(control.GetMoveList().size(), 2u);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{3, 5}));
    EXPECT_EQ(SubsetsOf(control), (std::vector<int>{0, 1}));
    ExpectControlPoint(control.GetMoveList()[0]->GetPointAt(1.0f), 3, 0);
    ExpectControlPoint(control.GetMoveList()[1]->GetPointAt(0.0f), 3, 0);
    ExpectControlPoint(control.GetMoveList()[1]->GetPointAt(1.0f), 8, 0);

    // Subset 1 exists by now, and this second split leaves the moves as they are.
    control.SplitMOAtCount(1, 6);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{3, 5}));
}

// The move before takes over the 4 counts and the end point (4, 4), so the path stays joined and
// the set keeps its length. The remaining subsets are not renumbered, which leaves a gap at 1.
TEST(MotionControl, DeletingASubsetGivesItsCountsAndEndToTheMoveBefore) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 4, 0, 4, 0), StraightFor(4, 0, 4, 4, 4, 1), StraightFor(4, 4, 0, 4, 4, 2)});
    EXPECT_TRUE(control.DeleteSubset(1));
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 4}));
    EXPECT_EQ(SubsetsOf(control), (std::vector<int>{0, 2}));
    ExpectControlPoint(control.GetMoveList()[0]->GetPointAt(1.0f), 4, 4);
    EXPECT_FALSE(control.DeleteSubset(1));
}

// The hold is paid for by the move, not by the set: 8 counts become 6 and 2. The move still
// reaches (8, 0), only at 6 / 8 = 0.75 of the set, and the hold stands at that point until the
// end.
TEST(MotionControl, TrailingHoldTakesCountsFromTheMove) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 8, 0, 8, 0)});
    control.AddTrailingSubhold(0, 2);
    ASSERT_EQ(control.GetMoveList().size(), 2u);
    const auto& move = control.GetMoveList()[0];
    const auto& hold = control.GetMoveList()[1];
    EXPECT_EQ(move->GetCounts(), 6);
    EXPECT_FLOAT_EQ(move->GetPercentOfSet(), 0.75f);
    EXPECT_TRUE(hold->IsSubhold());
    EXPECT_EQ(hold->GetCounts(), 2);
    EXPECT_FLOAT_EQ(hold->GetPercentOfSet(), 1.0f);
    ExpectControlPoint(hold->GetPointAt(0.0f), 8, 0);
    ExpectControlPoint(hold->GetPointAt(1.0f), 8, 0);
    EXPECT_TRUE(control.HasTrailingSubhold(0));
    EXPECT_EQ(control.GetTrailingSubholdCounts(0), 2);
    // The hold does not count as travel.
    EXPECT_NEAR(control.GetLengthOfSubset(0), 8.0f, 1e-4);

    MotionControl full;
    Fill(full, {StraightFor(0, 0, 8, 0, 8, 0)});
    // A hold as long as the whole move is cut down so that the move keeps one count: 1 and 7
    // instead of 0 and 8.
    full.AddTrailingSubhold(0, 8);
    EXPECT_EQ(CountsOf(full), (std::vector<int>{1, 7}));
}

// Move and hold share the 8 counts of their subset: 3 and 5, then 6 and 2. Asking for 20 gives 7
// and 1, since the move keeps at least one count. Removing the hold returns its counts, and the
// other subset is never touched.
TEST(MotionControl, HoldCountsChangeAndHoldsGo) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 8, 0, 8, 0), StraightFor(8, 0, 8, 8, 8, 1)});
    control.AddLeadingSubhold(1, 3);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 3, 5}));
    ExpectControlPoint(control.GetMoveList()[1]->GetPointAt(0.5f), 8, 0);
    control.SetLeadingSubholdCounts(1, 6);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 6, 2}));
    control.SetLeadingSubholdCounts(1, 20);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 7, 1}));
    control.RemoveLeadingSubhold(1);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 8}));
    EXPECT_FALSE(control.HasSubhold(1));

    control.AddTrailingSubhold(0, 2);
    // The same sharing at the other end: the move had 6 counts beside a hold of 2 and gives up 2
    // more.
    control.SetTrailingSubholdCounts(0, 4);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{4, 4, 8}));
    control.RemoveTrailingSubhold(0);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 8}));
    EXPECT_FLOAT_EQ(control.GetMoveList()[0]->GetPercentOfSet(), 0.5f);
}

// The return value is the number of holds removed. Their counts go to the move, 2 + 4 + 2 = 8, so
// the next subset still starts at count 8. A subset without holds and one that does not exist both
// give 0.
TEST(MotionControl, RemovingHoldsLeavesOneMoveOfTheSubsetsCounts) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 0, 0, 2, 0, true), StraightFor(0, 0, 4, 0, 4, 0),
                   StraightFor(4, 0, 4, 0, 2, 0, true), StraightFor(4, 0, 4, 4, 8, 1)});
    EXPECT_EQ(control.RemoveSubholds(0), 2);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 8}));
    ExpectControlPoint(control.GetMoveList()[0]->GetPointAt(1.0f), 4, 0);
    EXPECT_FLOAT_EQ(control.GetMoveList()[0]->GetPercentOfSet(), 0.5f);
    EXPECT_EQ(control.RemoveSubholds(0), 0);
    EXPECT_EQ(control.RemoveSubholds(7), 0);

    // One hold at the end of subset 0 and one at the start of subset 1, so the call has to work
    // across subsets.
    control.AddTrailingSubhold(0, 2);
    control.AddLeadingSubhold(1, 2);
    EXPECT_EQ(control.RemoveAllSubholds(), 2);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 8}));
}

// The first move of a subset stays and a further one goes, as does a move with the negative subset
// -1.
TEST(MotionControl, DuplicatesAreDropped) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 1, 0, 4, 0), StraightFor(1, 0, 2, 0, 4, 1), StraightFor(2, 0, 3, 0, 4, 1),
                   StraightFor(3, 0, 4, 0, 4, 2), StraightFor(4, 0, 5, 0, 4, -1)});
    control.DeleteDuplicates();
    EXPECT_EQ(SubsetsOf(control), (std::vector<int>{0, 1, 2}));

    // A hold shares its subset number with the move it belongs to and must not be taken for a
    // duplicate.
    MotionControl held;
    Fill(held, {StraightFor(0, 0, 1, 0, 4, 0), StraightFor(1, 0, 2, 0, 4, 1), StraightFor(2, 0, 2, 0, 4, 1, true),
                StraightFor(2, 0, 3, 0, 4, 2)});
    held.DeleteDuplicates();
    EXPECT_EQ(SubsetsOf(held), (std::vector<int>{0, 1, 1, 2}));
}

TEST(MotionControl, SubsetBoundaryMoves) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 8, 0, 8, 0), StraightFor(8, 0, 16, 0, 8, 1)});
    // Only the boundary moves: the first move ends at 6, the second gets the other 10 of the 16
    // counts, and the percent follows as 6 / 16 = 0.375.
    control.SetSubsetStartCount(1, 6);
    EXPECT_EQ(CountsOf(control), (std::vector<int>{6, 10}));
    EXPECT_FLOAT_EQ(control.GetMoveList()[0]->GetPercentOfSet(), 0.375f);
    // Raises the subset numbers from 1 on by 2; subset 0 lies before the start and stays.
    control.ShiftSubsets(1, 2);
    EXPECT_EQ(SubsetsOf(control), (std::vector<int>{0, 3}));
}

TEST(MotionControl, PositionsRunOnAcrossHolds) {
    MotionControl control;
    Fill(control, {StraightFor(0, 0, 0, 0, 2, 0, true), StraightFor(0, 0, 4, 0, 6, 0), StraightFor(4, 0, 4, 4, 8, 1)});
    // The first move is a hold, so the new start has to pass through it: the hold stands at (-2,
    // 0) from beginning to end, and the real move leaves from there.
    control.SetBeginPosition(VECTOR3(-2, 0, 0));
    ExpectControlPoint(control.GetMoveList()[0]->GetPointAt(0.0f), -2, 0);
    ExpectControlPoint(control.GetMoveList()[0]->GetPointAt(1.0f), -2, 0);
    ExpectControlPoint(control.GetMoveList()[1]->GetPointAt(0.0f), -2, 0);

    // The start of subset 1 is also the end of the move before it. Both are changed, otherwise the
    // path would jump at the boundary.
    control.SetSubsetStartPosition(1, VECTOR3(5, 0, 0));
    ExpectControlPoint(control.GetMoveList()[1]->GetPointAt(1.0f), 5, 0);
    ExpectControlPoint(control.GetMoveList()[2]->GetPointAt(0.0f), 5, 0);
    control.SetEndPosition(VECTOR3(5, 5, 0));
    ExpectControlPoint(control.GetPointAt(1.0f), 5, 5);
}

// The move object is replaced by one of another class, so subset, counts, step timing and percent
// have to be carried over. The ends stay the same, but the middle is now (1, 1) on the straight
// line instead of a point on the arc.
TEST(MotionControl, StraighteningReplacesTheSubsetsMove) {
    MotionControl control;
    auto turn = std::make_shared<MORotate>();
    turn->SetAngle(90.0f);
    turn->SetBeginPosition(VECTOR3(2, 0, 0));
    Fill(control, {StraightFor(4, 0, 2, 0, 8, 0), turn});
    turn->SetSubset(1);
    turn->SetStepTiming(2.0f);
    control.StraightenSubset(1);
    const auto& straight = control.GetMoveList()[1];
    EXPECT_NE(std::dynamic_pointer_cast<MOBezier>(straight), nullptr);
    EXPECT_EQ(straight->GetSubset(), 1);
    EXPECT_EQ(straight->GetCounts(), 8);
    EXPECT_FLOAT_EQ(straight->GetStepTiming(), 2.0f);
    EXPECT_FLOAT_EQ(straight->GetPercentOfSet(), 1.0f);
    ExpectControlPoint(straight->GetPointAt(0.0f), 2, 0);
    ExpectControlPoint(straight->GetPointAt(1.0f), 0, 2);
    ExpectControlPoint(straight->GetPointAt(0.5f), 1, 1);
}

// An assigned control has moves of its own, so editing the copy leaves the source alone.
// ShareMovesFrom puts the same move objects into both lists, and a change through one control
// shows in the other.
TEST(MotionControl, CopiesCloneAndSharingShares) {
    MotionControl source;
    Fill(source, {StraightFor(0, 0, 4, 0, 4, 0), StraightFor(4, 0, 8, 0, 4, 1)});
    source.GetCountControl()->AddCountEvent(2, new CEAngleLowerBody(30.0f));

    MotionControl copy;
    copy = source;
    EXPECT_NE(copy.GetMoveList()[0], source.GetMoveList()[0]);
    copy.GetMoveList()[0]->SetEndPosition(VECTOR3(3, 3, 0));
    ExpectControlPoint(source.GetMoveList()[0]->GetPointAt(1.0f), 4, 0);
    EXPECT_EQ(copy.GetCountControl()->GetAngleLowerBodyAt(2), 30.0f);

    MotionControl shared;
    shared.ShareMovesFrom(source);
    EXPECT_EQ(shared.GetMoveList()[1], source.GetMoveList()[1]);

    MotionControl appended;
    Fill(appended, {StraightFor(-4, 0, 0, 0, 8, 0), StraightFor(0, 0, 0, 0, 8, 1)});
    // The subsets go on after the last one with the given 2 added: 1 + 2 = 3 for the first and 4
    // for the second. Counts and events shift by the 16 counts already there, so the event of
    // count 2 is found at 18, and the third move ends at 20 of 24.
    appended.AppendFrom(source, 2);
    EXPECT_EQ(SubsetsOf(appended), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(appended.GetTotalCounts(), 24);
    EXPECT_FLOAT_EQ(appended.GetMoveList()[2]->GetPercentOfSet(), 20.0f / 24.0f);
    EXPECT_EQ(appended.GetCountControl()->GetAngleLowerBodyAt(18), 30.0f);
}

TEST(MotionControl, CopyFromTakesARangeOfSubsets) {
    MotionControl source;
    Fill(source, {StraightFor(0, 0, 4, 0, 4, 0), StraightFor(4, 0, 8, 0, 4, 1), StraightFor(8, 0, 8, 4, 4, 2)});
    source.GetCountControl()->AddCountEvent(5, new CEUniformChange("Blue"));
    MotionControl target;
    Fill(target, {StraightFor(0, 0, 1, 0, 4, 0), StraightFor(1, 0, 2, 0, 4, 1), StraightFor(2, 0, 3, 0, 4, 2)});

    // Subset 1 is exchanged for the one from the source and not added beside it, so the numbers
    // stay 0, 1, 2. The event at count 5 comes along with the move.
    target.CopyFrom(0, 1, 4, source, 1, 7, true);
    EXPECT_EQ(SubsetsOf(target), (std::vector<int>{0, 1, 2}));
    ExpectControlPoint(target.GetMoveList()[1]->GetPointAt(1.0f), 8, 0);
    EXPECT_TRUE(target.GetCountControl()->HasCountEvent(1707, 5));

    MotionControl start;
    Fill(start, {StraightFor(0, 0, 1, 0, 4, 0), StraightFor(1, 0, 2, 0, 4, 1), StraightFor(2, 0, 3, 0, 4, 2)});
    // The copied move starts at (8, 0), and the move before it, which is not copied, is pulled to
    // end there so that the path has no gap.
    start.CopyFrom(0, 2, 8, source, -1, 11, false);
    ExpectControlPoint(start.GetMoveList()[2]->GetPointAt(0.0f), 8, 0);
    ExpectControlPoint(start.GetMoveList()[1]->GetPointAt(1.0f), 8, 0);

    MotionControl untouched;
    // The target has no subset 6, and its single move remains as it was.
    untouched.CopyFrom(0, 6, 0, source, -1, 4, true);
    EXPECT_EQ(untouched.GetMoveList().size(), 1u);
}

// Every move kind, count events with a delay, a hold and a step timing.
void FillAllKinds(MotionControl& control) {
    // The moves join up: the curve ends at (4, 0), the quarter turn around (2, 0) leads from there
    // to (2, 2), the hold stands at that point and the compound move goes on to (2, 6). Together
    // they take 4 + 4 + 2 + 4 = 14 counts, so the events at 3 and 9 fall inside the set.
    auto curve = std::static_pointer_cast<MOBezier>(StraightFor(0, 0, 4, 0, 4, 0));
    curve->GetBezier()->AddNode(VECTOR3(2, 3, 0), 0);
    curve->GetBezier()->SetAllSegmentTypes(1);
    auto turn = std::make_shared<MORotate>();
    turn->SetAngle(90.0f);
    turn->SetCentres(VECTOR3(2, 0, 0), VECTOR3(2, 0, 0));
    turn->SetBeginPosition(VECTOR3(4, 0, 0));
    turn->SetCounts(4);
    turn->SetSubset(1);
    turn->SetStepTiming(0.5f);
    auto multi = std::make_shared<MOMulti>();
    auto part = StraightFor(2, 2, 2, 6, 4, 0);
    // The inner move gets its percent by hand; as the only part of the compound move it ends at 1.
    part->SetPercentOfSet(1.0f);
    multi->AddMove(part);
    multi->SetCounts(4);
    multi->SetSubset(2);
    Fill(control, {curve, turn, StraightFor(2, 2, 2, 2, 2, 1, true), multi});
    control.GetCountControl()->AddCountEvent(3, new CEAngleLowerBody(30.0f, 1.5f));
    control.GetCountControl()->AddCountEvent(9, new CEUniformChange("Blue"));
}

std::string SaveControl(const MotionControl& control) {
    std::ostringstream out;
    {
        // The inner scope ends the archive before the stream is read, so that the text is
        // complete.
        cdz::files::TextOArchive ar(out);
        ar << control;
    }
    return out.str();
}

// The control read into need not be new: its earlier moves are replaced by those of the record.
void LoadControl(const std::string& text, MotionControl& control) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ar(in);
    ar >> control;
}

void ExpectSameTravel(const MotionControl& expected, const MotionControl& actual, float tolerance = 1e-4f) {
    // The loop uses the same index in both lists, so different sizes have to end the comparison
    // here. An ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.GetMoveList().size(), expected.GetMoveList().size());
    for (size_t i = 0; i < expected.GetMoveList().size(); ++i) {
        const MotionObject& e = *expected.GetMoveList()[i];
        const MotionObject& a = *actual.GetMoveList()[i];
        EXPECT_EQ(typeid(a), typeid(e)) << i;
        EXPECT_EQ(a.GetSubset(), e.GetSubset()) << i;
        EXPECT_EQ(a.GetCounts(), e.GetCounts()) << i;
        EXPECT_FLOAT_EQ(a.GetPercentOfSet(), e.GetPercentOfSet()) << i;
        EXPECT_EQ(a.IsSubhold(), e.IsSubhold()) << i;
        EXPECT_NEAR(a.GetLength(), e.GetLength(), tolerance) << i;
    }
    // Equal classes and lengths could still hide a different path, so points along the whole set
    // are compared as well.
    for (float percent = 0.0f; percent <= 1.0f; percent += 0.05f) {
        const VECTOR3 e = expected.GetPointAt(percent);
        const VECTOR3 a = actual.GetPointAt(percent);
        EXPECT_NEAR(a[0], e[0], tolerance) << percent;
        EXPECT_NEAR(a[1], e[1], tolerance) << percent;
    }
}

// The tolerance is 0, as the archive must bring back the exact positions. The second save has to
// give the same text, which also covers values not compared one by one.
TEST(MotionControl, ArchiveRoundTripKeepsEveryMoveKindAndEvent) {
    MotionControl control;
    FillAllKinds(control);
    const std::string text = SaveControl(control);

    MotionControl read;
    LoadControl(text, read);
    ExpectSameTravel(control, read, 0.0f);
    EXPECT_FLOAT_EQ(read.GetMoveList()[1]->GetStepTiming(), 0.5f);
    auto multi = std::dynamic_pointer_cast<MOMulti>(read.GetMoveList()[3]);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetMoves().size(), 1u);
    EXPECT_EQ(read.GetCountControl()->GetCountEventAt(3, 1701)->GetDelay(), 1.5f);
    EXPECT_EQ(SaveControl(read), text);
}

// Step timing and hold flag are first set to values other than their defaults. A result of 1.0 and
// false can then only come from the reader filling in what the record lacks.
TEST(MotionControl, OlderMoveRecordsReadWithDefaults) {
    MotionControl control;
    control.GetMoveList()[0]->SetStepTiming(2.0f);
    control.GetMoveList()[0]->SetSubhold(true);
    std::string text = SaveControl(control);
    // The move's base part at class version 2: no step timing, no hold flag.
    const size_t base = text.rfind(" 0 4 0 0 8 ");
    ASSERT_NE(base, std::string::npos);
    text.replace(base, 5, " 0 2 ");
    // The two values that version 2 does not have stand at the end of the text, so cutting twice
    // at the last space takes off the hold flag and then the step timing.
    text = text.substr(0, text.rfind(' '));
    text = text.substr(0, text.rfind(' '));

    MotionControl read;
    LoadControl(text, read);
    EXPECT_FLOAT_EQ(read.GetMoveList()[0]->GetStepTiming(), 1.0f);
    EXPECT_FALSE(read.GetMoveList()[0]->IsSubhold());
    EXPECT_EQ(read.GetMoveList()[0]->GetCounts(), 8);
}

// The record has an empty move list, yet the control must not end up without a move. The two moves
// it held before must go as well.
TEST(MotionControl, RecordWithoutMovesGetsADefaultMove) {
    MotionControl empty;
    empty.GetMoveList().clear();
    MotionControl read;
    Fill(read, {StraightFor(0, 0, 1, 0, 4, 0), StraightFor(1, 0, 2, 0, 4, 1)});
    LoadControl(SaveControl(empty), read);
    EXPECT_EQ(read.GetMoveList().size(), 1u);
}

// Half a record has to raise an exception instead of passing as a shorter one. What the control
// holds afterwards is not checked.
TEST(MotionControl, TruncatedRecordIsAnError) {
    MotionControl control;
    FillAllKinds(control);
    const std::string text = SaveControl(control);
    MotionControl read;
    EXPECT_THROW(LoadControl(text.substr(0, text.size() / 2), read), std::exception);
}

// The move records as the performer's set data writes them.
JsonValue SetJson(const MotionControl& control, int setId) {
    JsonValue set = JsonValue::object();
    set["setId"] = setId;
    JsonValue moves = JsonValue::array();
    int count = 0;
    for (const auto& move : control.GetMoveList()) {
        JsonValue record = JsonValue::object();
        record["subset"] = move->GetSubset();
        // A record says at which count its move starts, not how many counts it has. A reader gets
        // the counts from the start of the next move, and for the last move it needs the counts of
        // the set.
        record["count"] = count;
        const VECTOR3 begin = move->GetPointAt(0.0f);
        const VECTOR3 end = move->GetPointAt(1.0f);
        // JSON positions are ten times those of the moves: x = 8 is written as 80.
        record["positionBegin"] = JsonValue::array({begin[0] * 10.0, begin[1] * 10.0});
        record["positionEnd"] = JsonValue::array({end[0] * 10.0, end[1] * 10.0});
        record["isSubhold"] = move->IsSubhold();
        move->EmitJson(record);
        moves.push_back(record);
        count += move->GetCounts();
    }
    set["moves"] = moves;
    control.EmitCountEventsJson(set);
    return set;
}

TEST(MotionControl, JsonRoundTripKeepsCurvedRotatingAndStraightMoves) {
    DrillSetListSingleton::DeleteInstance();
    DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, false, true);
    DrillSetListSingleton::GetInstance()->AddNewSet(14, -1, false, true);
    // The moves below take 4 + 6 + 4 = 14 counts, and the last one can only get its 4 back if the
    // set list supplies this total.
    ASSERT_EQ(DrillSetListSingleton::GetInstance()->GetCountsForSet(2), 14);
    MotionControl control;
    auto curve = std::static_pointer_cast<MOBezier>(StraightFor(0, 0, 4, 0, 4, 0));
    curve->GetBezier()->AddNode(VECTOR3(2, 3, 0), 0);
    curve->GetBezier()->SetAllSegmentTypes(1);
    auto turn = std::make_shared<MORotate>();
    // A negative angle turns the other way: from (4, 0) around (2, 0) to (2, -2), which is where
    // the hold after it stands.
    turn->SetAngle(-90.0f);
    turn->SetCentres(VECTOR3(2, 0, 0), VECTOR3(2, 0, 0));
    turn->SetBeginPosition(VECTOR3(4, 0, 0));
    turn->SetCounts(6);
    turn->SetSubset(1);
    Fill(control, {curve, turn, StraightFor(2, -2, 2, -2, 4, 1, true)});
    control.GetCountControl()->AddCountEvent(3, new CEAngleLowerBody(30.0f, 1.5f));

    const JsonValue json = SetJson(control, 1);
    MotionControl read;
    read.ConvertJson(json, CountsOfSet);
    // Positions are multiplied by ten for JSON and divided again on reading, so small rounding
    // differences are allowed here, unlike in the archive test.
    ExpectSameTravel(control, read, 2e-4f);
    EXPECT_EQ(read.GetCountControl()->GetCountEventAt(3, 1701)->GetDelay(), 1.5f);
    EXPECT_EQ(SetJson(read, 1).dump(), json.dump());
    DrillSetListSingleton::DeleteInstance();
}

TEST(MotionControl, JsonLineRecordIsAStraightMove) {
    // The only move has no successor to limit it, so its counts come from the set, 12. The end of
    // 80 is x = 8, and half of the set is x = 4.
    const JsonValue json = JsonValue::parse(R"({"setId": 0, "moves": [
        {"subset": 0, "count": 0, "positionBegin": [0, 0], "positionEnd": [80.0, 0], "isSubhold": false,
         "path": {"type": "line"}}]})");
    DrillSetListSingleton::DeleteInstance();
    DrillSetListSingleton::GetInstance()->AddNewSet(12, -1, false, true);
    MotionControl control;
    control.ConvertJson(json, CountsOfSet);
    DrillSetListSingleton::DeleteInstance();
    ASSERT_EQ(control.GetMoveList().size(), 1u);
    EXPECT_EQ(control.GetMoveList()[0]->GetCounts(), 12);
    EXPECT_FLOAT_EQ(control.GetMoveList()[0]->GetPercentOfSet(), 1.0f);
    ExpectControlPoint(control.GetPointAt(0.0f), 0, 0);
    ExpectControlPoint(control.GetPointAt(1.0f), 8, 0);
    ExpectControlPoint(control.GetPointAt(0.5f), 4, 0);
}

TEST(MotionControl, JsonForAnUnknownSetKeepsTheMovesCounts) {
    // Sets left by another test would supply counts, so the list is deleted first.
    DrillSetListSingleton::DeleteInstance();
    const JsonValue json = JsonValue::parse(R"({"setId": 6, "moves": [
        {"subset": 0, "count": 0, "positionBegin": [0, 0], "positionEnd": [80, 0], "path": {"type": "line"}},
        {"subset": 1, "count": 8, "positionBegin": [80, 0], "positionEnd": [80, 40], "path": {"type": "line"}}]})");
    MotionControl control;
    control.ConvertJson(json, CountsOfSet);
    // The first move gets 8 counts from the start of the second. The second has neither a
    // successor nor a known set and stays at the 8 counts of a new move.
    EXPECT_EQ(CountsOf(control), (std::vector<int>{8, 8}));
    // Percent 0.75 is halfway through the second move, which goes from (8, 0) to (8, 4).
    ExpectControlPoint(control.GetPointAt(0.75f), 8, 2);

    // Moves given as a text instead of an array are not read, and the control still has one move.
    MotionControl empty;
    empty.ConvertJson(JsonValue::parse(R"({"setId": 0, "moves": "none"})"), CountsOfSet);
    EXPECT_EQ(empty.GetMoveList().size(), 1u);
}

}  // namespace
