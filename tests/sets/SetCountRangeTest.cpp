/*
 * Checks a range between two positions, made of set, subset and count, with one active end that
 * edits move. When an edit carries the active end past the other, the two swap and the active end
 * follows the moved point, so a drag can go on. The cases also cover the unordered mode, which
 * suspends this swap, the test for lying within the range, and copying.
 */
#include "sets/SetCountRange.h"

#include <gtest/gtest.h>

namespace {

// Takes subset before count, whereas SetActivePosition takes count before subset.
SetCountPosition At(int set, int subset, int count) { return SetCountPosition(set, subset, count); }

TEST(SetCountRange, NewRangeSitsAtSetOneAndMovesItsEnd) {
    SetCountRange range;
    EXPECT_EQ(range.GetStart(), At(1, 0, 0));
    EXPECT_EQ(range.GetEnd(), At(1, 0, 0));
    EXPECT_EQ(range.GetActiveEnd(), 1);
    EXPECT_TRUE(range.IsKeepCounts());
    EXPECT_FALSE(range.IsUnordered() || range.IsStartLocked() || range.IsEndLocked());
    // A new range has its end active, so the start stays put. The arguments are set 3, count 5,
    // subset 1.
    range.SetActivePosition(3, 5, 1);
    EXPECT_EQ(range.GetStart(), At(1, 0, 0));
    EXPECT_EQ(range.GetEnd(), At(3, 1, 5));
}

// One edit of the active end, from a range of set 2 count 4 (subset 1) to set 5 count 0.
struct EditCase {
    const char* name;
    // 0 makes the start active, 1 the end.
    int activeEnd;
    // In the argument order of SetActivePosition, unlike the positions built by At.
    int set, count, subset;
    SetCountPosition start, end;
    int activeAfter;
};
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ActiveEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ActiveEdits, KeepTheEndsInOrderAndTheUserOnTheMovedPoint) {
    const EditCase c = GetParam();
    SetCountRange range;
    range.SetStart(At(2, 1, 4));
    range.SetEnd(At(5, 0, 0));
    range.SetActiveEnd(c.activeEnd);
    range.SetActivePosition(c.set, c.count, c.subset);
    EXPECT_EQ(range.GetStart(), c.start);
    EXPECT_EQ(range.GetEnd(), c.end);
    EXPECT_EQ(range.GetActiveEnd(), c.activeAfter);
}

// Example of a swap: the start moves to set 6 while the end is at 5, so 5 becomes the start, 6 the
// end, and the active end turns from 0 to 1. Ends that share set and count are not swapped for
// their subsets alone. A subset of -1 keeps the one the active end had.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveEdits,
    ::testing::Values(
        EditCase{"StartWithinRange", 0, 3, 2, 0, At(3, 0, 2), At(5, 0, 0), 0},
        EditCase{"StartToLaterSetSwaps", 0, 6, 1, 0, At(5, 0, 0), At(6, 0, 1), 1},
        EditCase{"StartToSameSetLaterCountSwaps", 0, 5, 3, 1, At(5, 0, 0), At(5, 1, 3), 1},
        EditCase{"EndBeforeStartSwaps", 1, 1, 7, 0, At(1, 0, 7), At(2, 1, 4), 0},
        EditCase{"SameCountOtherSubsetStays", 1, 2, 4, 0, At(2, 1, 4), At(2, 0, 4), 1},
        EditCase{"SubsetBelowZeroKeepsTheEndsSubset", 0, 3, 9, -1, At(3, 1, 9), At(5, 0, 0), 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(SetCountRange, SwappedEndKeepsBeingDragged) {
    SetCountRange range;
    range.SetEnd(At(3, 0, 0));
    range.SetActiveEnd(0);
    range.SetActivePosition(4, 0, 0);
    // The first move swapped the ends and made the end active, so this one moves the end on from 4
    // to 6 and leaves the start at 3.
    range.SetActivePosition(6, 2, 0);
    EXPECT_EQ(range.GetStart(), At(3, 0, 0));
    EXPECT_EQ(range.GetEnd(), At(6, 0, 2));
}

TEST(SetCountRange, UnorderedRangeKeepsItsEndsUntilTheFlagIsCleared) {
    SetCountRange range;
    range.SetUnordered(true);
    range.SetEnd(At(2, 0, 0));
    range.SetActiveEnd(0);
    range.SetActivePosition(4, 0, 0);
    EXPECT_EQ(range.GetStart(), At(4, 0, 0));
    EXPECT_TRUE(range.Contains(At(4, 0, 0)));
    EXPECT_TRUE(range.Contains(At(2, 0, 0)));
    EXPECT_FALSE(range.Contains(At(3, 0, 0))) << "nothing lies after a start that lies after the end";
    // Clearing the flag sorts the ends at once; the active end goes from 0 to 1 to stay on
    // position 4.
    range.SetUnordered(false);
    EXPECT_EQ(range.GetStart(), At(2, 0, 0));
    EXPECT_EQ(range.GetEnd(), At(4, 0, 0));
    EXPECT_EQ(range.GetActiveEnd(), 1);
}

TEST(SetCountRange, ContainsItsEndsAndWhatLiesBetween) {
    SetCountRange range;
    range.SetStart(At(2, 1, 4));
    range.SetEnd(At(4, 0, 0));
    for (const SetCountPosition& inside : {At(2, 1, 4), At(2, 1, 5), At(3, 0, 0), At(3, 2, 12), At(4, 0, 0)}) {
        EXPECT_TRUE(range.Contains(inside)) << inside.set << "/" << inside.subset << "/" << inside.count;
    }
    // Near misses on both sides. Here the subset does count: 2/0/4 shares the count of the start
    // but lies in an earlier subset.
    for (const SetCountPosition& outside : {At(2, 0, 3), At(2, 0, 4), At(4, 0, 1), At(4, 1, 0), At(1, 0, 9)}) {
        EXPECT_FALSE(range.Contains(outside)) << outside.set << "/" << outside.subset << "/" << outside.count;
    }
}

TEST(SetCountRange, CopyHasItsOwnEndsAndFlags) {
    SetCountRange range;
    range.SetEnd(At(3, 1, 2));
    range.SetKeepCounts(false);
    range.SetStartLocked(true);
    range.SetActiveEnd(0);
    SetCountRange copy = range;
    EXPECT_TRUE(copy == range);
    // Moves the copy's start beyond its end at set 3, so the ends swap; the flags are not touched
    // by that.
    copy.SetActivePosition(5, 0, 0);
    EXPECT_EQ(range.GetStart(), At(1, 0, 0)) << "the original is untouched";
    EXPECT_EQ(copy.GetEnd(), At(5, 0, 0));
    EXPECT_EQ(copy.GetActiveEnd(), 1);
    EXPECT_TRUE(copy.IsStartLocked());
    EXPECT_FALSE(copy.IsKeepCounts());
}

}  // namespace
