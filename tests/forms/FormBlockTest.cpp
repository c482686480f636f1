/*
 * Checks how a block form fills a closed outline with a grid of dots and keeps that grid through
 * turning, flipping, stretching and node drags. The order of the dots matters as much as their
 * places, because performers are held by dot index; the tests therefore compare whole ordered
 * lists. Rectangle builds the outline with a grid of one field unit, and Places reads the dots
 * back in order. Orientation, weave, window and start sides together decide the order in which the
 * grid lines are walked.
 */
#include "FormsTestSupport.h"
#include "forms/FormBlock.h"

#include <gtest/gtest.h>

namespace {
constexpr float kBlockTolerance = 1e-3f;
// An interval of one field unit.
constexpr float kUnitSteps = 1.0f / 0.1875f;

// A rectangle outline from (x0, y0) to (x1, y1), closed on its first node.
std::shared_ptr<FormBlock> Rectangle(float x0, float y0, float x1, float y1) {
    // The fifth node repeats the first to close the outline. The intervals are set last, after
    // Initialize, and replace whatever spacing the new block had.
    auto block = std::make_shared<FormBlock>(3.0f);
    block->SetName("Form 0 Set 1 Subset 0");
    block->AddPoint(VECTOR3(x0, y0, 0));
    block->AddPoint(VECTOR3(x1, y0, 0));
    block->AddPoint(VECTOR3(x1, y1, 0));
    block->AddPoint(VECTOR3(x0, y1, 0));
    block->AddPoint(VECTOR3(x0, y0, 0));
    block->Initialize();
    block->SetIntervals(kUnitSteps, kUnitSteps);
    return block;
}

// Rounds to a thousandth so that the results can be compared for exact equality with literal
// coordinates.
std::vector<VECTOR2> Places(const Form& form) {
    std::vector<VECTOR2> places;
    for (const std::unique_ptr<Dot>& dot : form.GetDotList()) {
        const VECTOR3& p = dot->GetPosition()->GetPosition();
        places.emplace_back(std::round(p[0] * 1000.0f) / 1000.0f, std::round(p[1] * 1000.0f) / 1000.0f);
    }
    return places;
}
}  // namespace

// One set of fill options and the dots they must give. Orientation 1 walks columns and 0 walks
// rows; start sides 4 and 5 are low and high x, 2 and 3 low and high y.
struct BlockCase {
    const char* name;
    int orientation;
    bool weave;
    bool window;
    int startX, startY;
    std::vector<VECTOR2> places;
};
class FormBlockFills : public FormsFixture, public ::testing::WithParamInterface<BlockCase> {};
TEST_P(FormBlockFills, GridInTheOrderOfItsLines) {
    const BlockCase c = GetParam();
    auto block = Rectangle(0, 0, 2, 1);
    block->SetOrientation(c.orientation);
    block->SetWeave(c.weave);
    block->SetWindow(c.window);
    block->SetStartSide(0, c.startX);
    block->SetStartSide(1, c.startY);
    EXPECT_EQ(Places(*block), c.places);
    EXPECT_EQ(block->GetDotCount(), static_cast<int>(c.places.size()));
}
// Weave runs each second line backwards, while without it each line starts from the same side.
// Window shifts each second line by half an interval: the column at x = 1 would hold y = 0.5 and
// 1.5, and 1.5 lies outside, so five dots remain instead of six.
INSTANTIATE_TEST_SUITE_P(
    FormBlock, FormBlockFills,
    ::testing::Values(
        BlockCase{"ColumnsWeave", 1, true, false, 4, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}}},
        BlockCase{"ColumnsZigZag", 1, false, false, 4, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        BlockCase{"RowsWeaveFromTopRight", 0, true, false, 5, 3, {{2, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        BlockCase{"ColumnsWindow", 1, false, true, 4, 2, {{0, 0}, {0, 1}, {1, 0.5f}, {2, 0}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows lie 2 units apart while dots within a row stay 1 apart. The second row runs back from x = 2
// because a new block weaves.
TEST_F(FormsFixture, FormBlock_RowsTakeTheVerticalIntervalBetweenThem) {
    auto block = Rectangle(0, 0, 2, 2);
    block->SetOrientation(0);
    block->SetIntervals(kUnitSteps, 2.0f * kUnitSteps);
    EXPECT_EQ(Places(*block), (std::vector<VECTOR2>{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}));
}

TEST_F(FormsFixture, FormBlock_APointJustOutsideTheOutlineStillCounts) {
    auto block = Rectangle(0, 0, 2.01f, 0.99f);
    // The column at x = 2 stops 0.01 short of the top; a thirty-second of a unit is more.
    EXPECT_EQ(block->GetDotCount(), 6);
}

// Zero and negative intervals both end at 0.01 steps, or 0.001875 units. A 2 by 1 block would hold
// over half a million places at that spacing, so the outline here is only 0.05 on a side.
TEST_F(FormsFixture, FormBlock_AnIntervalOfZeroIsClampedNotEndless) {
    auto block = Rectangle(0, 0, 0.05f, 0.05f);
    block->SetIntervals(0.0f, -3.0f);
    EXPECT_NEAR(block->GetInterval(0), 0.01f, 1e-6f);
    EXPECT_NEAR(block->GetInterval(1), 0.01f, 1e-6f);
    EXPECT_GT(block->GetDotCount(), 0);
}

TEST_F(FormsFixture, FormBlock_AnEmptyFillLeavesOneDotAtTheFirstNode) {
    // A triangle whose only grid place, its box's corner (0, 0), lies outside it.
    auto block = std::make_shared<FormBlock>(3.0f);
    for (const VECTOR3& p : {VECTOR3(0, 1, 0), VECTOR3(1, 0, 0), VECTOR3(1, 1, 0), VECTOR3(0, 1, 0)}) {
        block->AddPoint(p);
    }
    block->Initialize();
    block->SetIntervals(2.0f * kUnitSteps, 2.0f * kUnitSteps);
    // The count and the list differ here: the count reports no grid places, yet the list keeps one
    // dot, so code that loops must not take one for the other.
    EXPECT_EQ(block->GetDotCount(), 0);
    ASSERT_EQ(block->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*block, 0), VECTOR3(0, 1, 0));
}

TEST_F(FormsFixture, FormBlock_TurnedBlockGivesTheTurnedGridInTheSameOrder) {
    auto block = Rectangle(0, 0, 2, 1);
    const std::vector<VECTOR2> before = Places(*block);
    // The centre is read before the turn, since the expected places are the old ones turned about
    // it. An upright grid laid over the turned outline would give other places.
    const VECTOR2 centre = block->GetRotateWidget().GetCentre();
    block->Rotate(30.0);
    block->LayoutDots();
    ASSERT_EQ(block->GetDotList().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const VECTOR2 expected = RotateDegrees(before[i] - centre, 30.0) + centre;
        EXPECT_NEAR(DotAt(*block, i)[0], expected[0], kBlockTolerance) << i;
        EXPECT_NEAR(DotAt(*block, i)[1], expected[1], kBlockTolerance) << i;
    }
}

// Mirroring about the middle at x = 1 sends x to 2 - x and leaves the order of the dots alone. The
// start side has to change from 4 to 5 with it; otherwise the next layout would number the dots
// from the left again.
TEST_F(FormsFixture, FormBlock_FlippingInXStartsFromTheOtherSideAndSurvivesALayout) {
    auto block = Rectangle(0, 0, 2, 1);
    block->Flip(0, nullptr);
    EXPECT_EQ(block->GetStartSide(0), 5);
    const std::vector<VECTOR2> flipped = Places(*block);
    EXPECT_EQ(flipped, (std::vector<VECTOR2>{{2, 0}, {2, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}}));
    block->LayoutDots();
    EXPECT_EQ(Places(*block), flipped);
    EXPECT_EQ(block->GetStartSide(0), 5);
}

// Nodes 0 and 4 are the same corner, so a drag on either must carry the other along or the outline
// would open.
TEST_F(FormsFixture, FormBlock_DraggingTheLastNodeMovesTheFirst) {
    auto block = Rectangle(0, 0, 2, 1);
    block->MovePickedPoint(-1.0, -1.0, 4, {201, 0, 0, 4});
    EXPECT_EQ(*block->GetBezier()->GetNodePosition(0), VECTOR3(-1, -1, 0));
    block->MovePickedPoint(0.0, 0.0, 4, {201, 0, 0, 0});
    EXPECT_EQ(*block->GetBezier()->GetNodePosition(4), VECTOR3(0, 0, 0));
}

// The width grows from 2 to 4 and the horizontal interval with it, so the three columns move to x
// = 0, 2 and 4 and the six dots are kept.
TEST_F(FormsFixture, FormBlock_StretchingDoublesTheHorizontalInterval) {
    auto block = Rectangle(0, 0, 2, 1);
    const int count = block->GetDotCount();
    block->ExpandWith(block->GetWidgetExpand(), VECTOR2(4, 1), 905);
    EXPECT_NEAR(block->GetInterval(0), 2.0f * kUnitSteps, 1e-2f);
    EXPECT_NEAR(block->GetInterval(1), kUnitSteps, 1e-2f);
    EXPECT_EQ(block->GetDotCount(), count);
}

TEST_F(FormsFixture, FormBlock_InsertingMoreThanTheGridHoldsReleasesThePushedPerformers) {
    auto block = Rectangle(0, 0, 1, 0);  // a single row of two places
    block->SetOrientation(0);
    ASSERT_EQ(block->GetDotCount(), 2);
    Place(*block, {"", "1"});
    block->SnapToDots(VECTOR3(0, 0, 0), 1);
    // Performers 2 and 3 take both places. Unlike a line or circle, the block adds no dot for
    // performer 1, who is pushed off the end and must lose the link to this form.
    block->InsertGroup(*MakeGroup({"2", "3"}));
    EXPECT_EQ(DotNames(*block), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(block->GetDotCount(), 2);
    auto pushed = PerformerListSingleton::GetInstance()->GetPerformerByName("1");
    EXPECT_EQ(pushed->GetFormName(1, 0), "");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("3")->GetFormName(1, 0), block->GetName());
}
