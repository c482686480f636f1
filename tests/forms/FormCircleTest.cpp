/*
 * Checks a circle form defined by two points, its centre and a radius point where the numbering of
 * the dots starts. The perimeter is measured along a polygon of 45 sides, and because the circle
 * is closed it has as many gaps as dots, with no extra dot at the end. Selections and insertions
 * may therefore run past the last index and go on at dot 0. ClickCircle repeats the calls of the
 * placing tool.
 */
#include "FormsTestSupport.h"
#include "forms/FormCircle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float kCircleTolerance = 1e-3f;

// A circle placed by the tool: a click at the centre, a second click at the radius point.
std::shared_ptr<FormCircle> ClickCircle(VECTOR2 centre, VECTOR2 radiusPoint) {
    auto circle = std::make_shared<FormCircle>();
    circle->SetName("Form 0 Set 1 Subset 0");
    // The first click puts both points on the centre, giving a circle of radius zero; the second
    // moves only the radius point. Setting the interval to its own value after each Initialize
    // derives the dot count again from the new perimeter.
    circle->SetPoint(centre, 0);
    circle->SetPoint(centre, 1);
    circle->Initialize(true);
    circle->SetInterval(circle->GetInterval());
    circle->SetPoint(radiusPoint, 1);
    circle->Initialize(true);
    circle->SetInterval(circle->GetInterval());
    return circle;
}
}  // namespace

TEST_F(FormsFixture, FormCircle_OneClickGivesOneDotAtTheCentre) {
    auto circle = std::make_shared<FormCircle>();
    circle->SetPoint(VECTOR2(2, 3), 0);
    circle->SetPoint(VECTOR2(2, 3), 1);
    circle->Initialize(true);
    circle->SetInterval(circle->GetInterval());
    // A perimeter of zero holds no intervals, so the count is 0, but the list still has one dot to
    // show where the click was.
    EXPECT_EQ(circle->GetDotCount(), 0);
    ASSERT_EQ(circle->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*circle, 0), VECTOR3(2, 3, 0));
}

// The radius is 1, so the perimeter of 6.278 is 33.5 steps, and an interval of 3 fits 11 whole
// times.
TEST_F(FormsFixture, FormCircle_PerimeterAndDotCountAtAnInterval) {
    auto circle = ClickCircle(VECTOR2(0, 0), VECTOR2(1, 0));
    const float perimeter = 45.0f * 2.0f * std::sin(static_cast<float>(M_PI) / 45.0f);
    EXPECT_NEAR(circle->GetPerimeter(), perimeter, kCircleTolerance);
    EXPECT_NEAR(circle->GetPerimeter(), 6.278f, 1e-3f);
    circle->SetInterval(3.0f);
    EXPECT_EQ(circle->GetDotCount(), 11);
    EXPECT_EQ(circle->GetDotList().size(), 11u);
    EXPECT_EQ(DotAt(*circle, 0), VECTOR3(1, 0, 0));  // numbering starts at the radius point

    // Eight dots share the perimeter as eight gaps: 33.5 / 8 = 4.19 steps. Dot 7 is then seven
    // eighths of the way round, at -45 degrees.
    circle->SetDotCount(8);
    EXPECT_NEAR(circle->GetInterval(), perimeter / 8.0f / 0.1875f, kCircleTolerance);
    EXPECT_NEAR(circle->GetInterval(), 4.19f, 1e-2f);
    // The eighth dot lies one interval before the radius point.
    const VECTOR3 eighth = DotAt(*circle, 7);
    EXPECT_NEAR(eighth[0], std::cos(-M_PI / 4.0), 1e-2);
    EXPECT_NEAR(eighth[1], std::sin(-M_PI / 4.0), 1e-2);
}

// SetRadius takes tenths of a field unit: 20 is a radius of 2, so the radius point moves from (1,
// 2) to (1, 3) in the same direction from the centre. Setting count and interval together resizes
// the circle instead, to 8 * 4 * 0.1875 = 6 units round.
TEST_F(FormsFixture, FormCircle_RadiusAndPerimeterMoveTheRadiusPoint) {
    auto circle = ClickCircle(VECTOR2(1, 1), VECTOR2(1, 2));
    circle->SetRadius(20.0);
    EXPECT_NEAR(circle->GetPoint(1)[0], 1.0f, kCircleTolerance);
    EXPECT_NEAR(circle->GetPoint(1)[1], 3.0f, kCircleTolerance);

    circle->SetDotCountAndInterval(8, 4.0f);
    EXPECT_EQ(circle->GetDotCount(), 8);
    EXPECT_NEAR(circle->GetPerimeter(), 8 * 4 * 0.1875f, kCircleTolerance);
    EXPECT_NEAR(circle->GetInterval(), 4.0f, kCircleTolerance);
}

TEST_F(FormsFixture, FormCircle_TheLengthLockKeepsTheRadius) {
    auto circle = ClickCircle(VECTOR2(0, 0), VECTOR2(1, 0));
    circle->SetLock(540, true);
    // The centre moves to (0, 3) while the radius point was at (1, 0), a distance of about 3.16.
    // The lock makes the radius point follow so that the radius stays 1.
    circle->MovePickedPoint(0.0, 3.0, 4, {201, 0, 0, 0});
    EXPECT_EQ(circle->GetPoint(0), VECTOR2(0, 3));
    EXPECT_NEAR(circle->GetRadius(), 1.0f, kCircleTolerance);

    // An expand drag keeps the radius the drag made.
    circle->UpdateWidgets(true);
    const VECTOR3 second = circle->GetWidgetExpand().GetSecondCorner();
    circle->ExpandWith(circle->GetWidgetExpand(), VECTOR2(second[0] - 1.0f, second[1] - 2.0f), 907);
    EXPECT_NEAR(circle->GetRadius(), GetLength(circle->GetPoint(1) - circle->GetPoint(0)), kCircleTolerance);
    // The lock is still on, yet it doesn't hold the radius against an expand drag.
    EXPECT_GT(circle->GetRadius(), 1.0f);
}

TEST_F(FormsFixture, FormCircle_InsertionWrapsPastTheEnd) {
    auto circle = ClickCircle(VECTOR2(0, 0), VECTOR2(1, 0));
    circle->SetDotCount(4);
    circle->SnapToDots(DotAt(*circle, 3), 1);
    circle->InsertGroup(*MakeGroup({"1", "2", "3"}));
    EXPECT_EQ(DotNames(*circle), (std::vector<std::string>{"2", "3", "", "1"}));
    // The indices are kept in the order of the inserted group, not sorted: performer 1 is on dot
    // 3, then 2 and 3 go on at dots 0 and 1.
    EXPECT_EQ(circle->GetGroupDotIndices(), (std::vector<int>{3, 0, 1}));
    EXPECT_TRUE(circle->GetLock());
    auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName("2");
    EXPECT_EQ(performer->GetPosition(), DotAt(*circle, 0));
    EXPECT_EQ(performer->GetFormName(1, 0), circle->GetName());

    // Inserting onto held dots adds dots in front of them.
    circle->SnapToDots(DotAt(*circle, 3), 1);
    // Performer 1 holds dot 3, so the new dot comes after it, which is index 0 on a closed circle.
    // The others move up by one and performer 1 ends on dot 4.
    circle->InsertGroup(*MakeGroup({"4"}));
    EXPECT_EQ(DotNames(*circle), (std::vector<std::string>{"4", "2", "3", "", "1"}));
    EXPECT_EQ(circle->GetDotCount(), 5);
}

TEST_F(FormsFixture, FormCircle_ASelectionWrapsOnAnEmptyCircleAndStopsAtHeldDots) {
    auto circle = ClickCircle(VECTOR2(0, 0), VECTOR2(1, 0));
    circle->SetDotCount(6);
    circle->SnapToDots(DotAt(*circle, 0), 4);
    // Four dots around dot 0 are 5, 0, 1 and 2, so the first index can be greater than the last.
    // Code that walks a selection must allow for the wrap.
    EXPECT_EQ(circle->GetSelectionFirst(), 5);
    EXPECT_EQ(circle->GetSelectionLast(), 2);

    Place(*circle, {"", "", "1", "", "2", ""});
    // Ten is more than there is room for: the held dots 4 and 2 end the range on both sides and
    // are left out of it.
    circle->SnapToDots(DotAt(*circle, 0), 10);
    EXPECT_EQ(circle->GetSelectionFirst(), 5);
    EXPECT_EQ(circle->GetSelectionLast(), 1);
}

TEST_F(FormsFixture, FormCircle_FlippingReversesThePerformers) {
    auto circle = ClickCircle(VECTOR2(0, 0), VECTOR2(1, 0));
    circle->SetDotCount(4);
    Place(*circle, {"1", "2", "3", "4"});
    // The performer on dot i moves to dot 3 - i, and the stored positions must follow the new
    // dots.
    circle->Flip(1, nullptr);
    EXPECT_EQ(DotNames(*circle), (std::vector<std::string>{"4", "3", "2", "1"}));
    auto list = PerformerListSingleton::GetInstance();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->GetPerformerByName(DotNames(*circle)[i])->GetPosition(), DotAt(*circle, i));
    }
}
