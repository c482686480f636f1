/*
 * Checks that a curve form keeps its length, dot count and interval in step when one of them is
 * set, a node is dragged or the curve is stretched. Intervals are counted in steps of 0.1875 field
 * units, and an open curve has one dot more than it has gaps. The tests after the first share a
 * straight 3-unit curve, so a dot's expected place is a plain distance along x.
 */
#include "FormsTestSupport.h"
#include "forms/FormBezier.h"

#include <gtest/gtest.h>

namespace {
constexpr float kCurveTolerance = 1e-3f;

// A straight curve from (0, 0) to (3, 0): 16 steps long.
std::shared_ptr<FormBezier> StraightCurve() {
    auto form = std::make_shared<FormBezier>(3.0f);
    form->SetName("Form 0 Set 1 Subset 0");
    form->AddPoint(VECTOR3(0, 0, 0));
    form->AddPoint(VECTOR3(3, 0, 0));
    form->Initialize();
    form->UpdateGeometry();
    return form;
}
}  // namespace

TEST_F(FormsFixture, FormBezier_NewFormHasAnEmptyCurveAndNoDots) {
    FormBezier form(3.0f);
    EXPECT_EQ(form.GetType(), 500);
    EXPECT_EQ(form.GetDotCount(), 10);
    EXPECT_TRUE(form.GetDotList().empty());
    EXPECT_TRUE(form.IsEditMode());
}

// Each setter derives the other measure from the length. Five dots leave 4 gaps of 16 / 4 = 4
// steps; an interval of 2 gives 16 / 2 + 1 = 9 dots, with dot 1 at 2 * 0.1875 = 0.375.
TEST_F(FormsFixture, FormBezier_DotCountAndIntervalFollowEachOther) {
    auto form = StraightCurve();
    ASSERT_NEAR(form->GetBezier()->GetLength(), 3.0f, kCurveTolerance);
    form->SetDotCount(5);
    EXPECT_NEAR(form->GetInterval(), 4.0f, kCurveTolerance);
    EXPECT_NEAR(DotAt(*form, 4)[0], 3.0f, kCurveTolerance);
    form->SetInterval(2.0f);
    EXPECT_EQ(form->GetDotCount(), 9);
    ASSERT_EQ(form->GetDotList().size(), 9u);
    EXPECT_NEAR(DotAt(*form, 1)[0], 0.375f, kCurveTolerance);

    // A single dot has no gap to divide by, so the interval becomes the whole 16 steps. An
    // interval of zero leaves the count at 1.
    form->SetDotCount(1);
    EXPECT_NEAR(form->GetInterval(), 16.0f, kCurveTolerance);
    ASSERT_EQ(form->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*form, 0), VECTOR3(0, 0, 0));
    form->SetInterval(0.0f);
    EXPECT_EQ(form->GetDotCount(), 1);
}

// The last pick name is the index of the dragged node. At 6 units, 32 / 4 + 1 = 9 dots; at 9
// units, 48 steps over 8 gaps give an interval of 6.
TEST_F(FormsFixture, FormBezier_ReshapingKeepsTheIntervalOrTheCountByTheLock) {
    auto form = StraightCurve();
    form->SetDotCount(5);
    // Dragging the last node out to 6 adds dots at the same spacing ...
    form->MovePickedPoint(6.0, 0.0, 4, {201, 0, 0, 1});
    EXPECT_EQ(form->GetDotCount(), 9);
    EXPECT_NEAR(form->GetInterval(), 4.0f, kCurveTolerance);
    // ... and with the interval lock off the dots spread out instead.
    form->SetLock(541, false);
    form->MovePickedPoint(9.0, 0.0, 4, {201, 0, 0, 1});
    EXPECT_EQ(form->GetDotCount(), 9);
    EXPECT_NEAR(form->GetInterval(), 6.0f, kCurveTolerance);
    EXPECT_NEAR(DotAt(*form, 8)[0], 9.0f, kCurveTolerance);
}

TEST_F(FormsFixture, FormBezier_DotsPastTheEndSitOnTheLastNode) {
    auto form = StraightCurve();
    form->SetDotCount(5);
    // Shrink the curve to half its length without re-deriving the measures.
    form->ExpandWith(form->GetWidgetExpand(), VECTOR2(1.5f, 0.0f), 905);
    // The interval is still 4 steps, or 0.75 units: dot 2 falls on the new end, and dot 4, due at
    // 3.0, is held there.
    ASSERT_NEAR(form->GetBezier()->GetLength(), 1.5f, kCurveTolerance);
    EXPECT_NEAR(DotAt(*form, 2)[0], 1.5f, kCurveTolerance);
    EXPECT_NEAR(DotAt(*form, 4)[0], 1.5f, kCurveTolerance);
}

TEST_F(FormsFixture, FormBezier_InsertionLocksTheCountAndSpansTheCurve) {
    auto form = StraightCurve();
    form->SetInterval(4.0f);
    ASSERT_EQ(form->GetDotCount(), 5);
    form->SnapToDots(VECTOR3(0, 0, 0), 3);
    form->InsertGroup(*MakeGroup({"1", "2", "3"}));
    EXPECT_EQ(DotNames(*form), (std::vector<std::string>{"1", "2", "3", "", ""}));
    // Inserting swaps the locks, so a later reshaping spreads the dots instead of changing their
    // number.
    EXPECT_TRUE(form->GetLock());
    EXPECT_FALSE(form->GetIntervalLock());
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("3")->GetPosition(), DotAt(*form, 2));
}

TEST_F(FormsFixture, FormBezier_LabelsUseTheHeadingInsideTheCurve) {
    auto form = StraightCurve();
    form->SetDotCount(5);
    form->ExpandWith(form->GetWidgetExpand(), VECTOR2(1.5f, 0.0f), 905);  // dots 2 to 4 now lie past the end
    Place(*form, {"1", "", "", "", "2"});
    form->SetLabelSide(false);
    form->UpdateLabels(true);
    // The labels point along the curve's heading at the nearest percent inside it.
    const VECTOR2 expected = RotateDegrees(VECTOR2(1, 0), form->GetBezier()->GetAngleAt(0.5f));
    for (const char* name : {"1", "2"}) {
        const VECTOR2 label = PerformerListSingleton::GetInstance()->GetPerformerByName(name)->GetLabelDirection(1, 0);
        EXPECT_NEAR(label[0], expected[0], kCurveTolerance) << name;
        EXPECT_NEAR(label[1], expected[1], kCurveTolerance) << name;
    }
}
