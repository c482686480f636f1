/*
 * Drives an arc form as the mouse tool would and checks its centre, sweep, outline and dots. Most
 * tests start from HalfCircle, which builds on PressArc and gives a unit half circle from (1, 0)
 * to (-1, 0) through (0, -1), so the expected values follow from plain circle geometry. Intervals
 * are in units of 0.1875 of a coordinate, and a negative sweep runs clockwise.
 */
#include "FormsTestSupport.h"
#include "forms/FormArc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float kArcTolerance = 1e-3f;

// The arc tool's press at a point and its drag of the end point.
std::shared_ptr<FormArc> PressArc(VECTOR2 click) {
    // Point 0 is the centre, 1 the start, 2 the end and 3 a point on the arc. The first three
    // begin at the click, so the new arc has no length and holds one dot.
    auto arc = std::make_shared<FormArc>();
    arc->SetName("Form 0 Set 1 Subset 0");
    arc->SetOption(true);
    arc->SetPoint(click, 2);
    arc->SetPoint(click, 1);
    arc->SetPoint(click, 0);
    arc->SetPoint(click + VECTOR2(1, 1), 3);
    arc->Initialize(true);
    arc->SetEditMode(false);
    arc->SetInterval(arc->GetInterval());
    return arc;
}

std::shared_ptr<FormArc> HalfCircle() {
    auto arc = PressArc(VECTOR2(1, 0));
    // With the option on, dragging the end alone also places the centre at (0, 0) and the on-arc
    // point at (0, -1). With it off, later moves set the points one by one.
    arc->MovePickedPoint(-1.0, 0.0, 3, {0, 0, 2});
    arc->SetOption(false);
    return arc;
}
}  // namespace

TEST_F(FormsFixture, FormArc_TheFirstDotStartsAtTheClick) {
    auto arc = PressArc(VECTOR2(3, 2));
    EXPECT_EQ(arc->GetDotCount(), 1);
    ASSERT_EQ(arc->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*arc, 0), VECTOR3(3, 2, 0));
}

TEST_F(FormsFixture, FormArc_DraggingOutANewArcMakesAHalfCircleThroughThreePoints) {
    auto arc = HalfCircle();
    EXPECT_EQ(arc->GetPoint(0), VECTOR2(0, 0));
    EXPECT_EQ(arc->GetPoint(3), VECTOR2(0, -1));
    EXPECT_NEAR(arc->GetSweep(), -180.0f, kArcTolerance);
    // Index 22 is the middle of the outline, a quarter turn from the start.
    const VECTOR2 middle = arc->GetOutline()[22];
    EXPECT_NEAR(middle[0], 0.0f, kArcTolerance);
    EXPECT_NEAR(middle[1], -1.0f, kArcTolerance);

    // The on-arc point on the other side turns the arc round.
    arc->MovePickedPoint(0.0, 1.0, 3, {0, 0, 3});
    EXPECT_NEAR(arc->GetSweep(), 180.0f, kArcTolerance);
    EXPECT_NEAR(arc->GetOutline()[22][1], 1.0f, kArcTolerance);

    // Any three points: the centre is the centre of their circle.
    arc->MovePickedPoint(3.0, 2.0, 3, {0, 0, 1});
    // The three points end up at (3, 2), (5, 4) and (3, 6), each 2 away from (3, 4).
    arc->MovePickedPoint(5.0, 4.0, 3, {0, 0, 2});
    arc->MovePickedPoint(3.0, 6.0, 3, {0, 0, 3});
    EXPECT_NEAR(arc->GetPoint(0)[0], 3.0f, kArcTolerance);
    EXPECT_NEAR(arc->GetPoint(0)[1], 4.0f, kArcTolerance);
}

TEST_F(FormsFixture, FormArc_IntervalAndCountSpaceDotsAlongTheArc) {
    auto arc = HalfCircle();
    arc->SetInterval(3.0f);
    // As many as fit from the start to the end: 5 spaces of 0.5625 along a unit circle
    // (about 3.14 long), clockwise from (1, 0).
    EXPECT_EQ(arc->GetDotCount(), 6);
    ASSERT_EQ(arc->GetDotList().size(), 6u);
    // The last dot stops short of the end: 5 times 0.5625 is 2.8125 radians on a radius of 1,
    // which leaves about 0.33 of the arc over.
    const VECTOR3 last = DotAt(*arc, 5);
    EXPECT_NEAR(last[0], std::cos(2.8125f), 1e-2f);
    EXPECT_NEAR(last[1], -std::sin(2.8125f), 1e-2f);

    arc->SetDotCount(5);
    // Five dots make four spaces that reach the end exactly: 3.14 / 4 / 0.1875 is about 4.19.
    EXPECT_NEAR(arc->GetInterval(), arc->GetArcLength() / 4.0f / 0.1875f, kArcTolerance);
    EXPECT_NEAR(DotAt(*arc, 4)[0], -1.0f, kArcTolerance);
    EXPECT_NEAR(DotAt(*arc, 4)[1], 0.0f, kArcTolerance);

    arc->SetDotCount(1);
    // One dot or none leaves no space to divide by, so the interval becomes the whole arc, about
    // 16.76.
    EXPECT_NEAR(arc->GetInterval(), arc->GetArcLength() / 0.1875f, kArcTolerance);
    arc->SetDotCount(0);
    EXPECT_EQ(arc->GetDotCount(), 0);
    EXPECT_NEAR(arc->GetInterval(), arc->GetArcLength() / 0.1875f, kArcTolerance);
}

TEST_F(FormsFixture, FormArc_FlippingTwiceRestoresPointsAndSweep) {
    auto arc = HalfCircle();
    // Takes the arc off the exact half circle, so the sweep is no longer 180 degrees.
    arc->MovePickedPoint(0.5, -2.0, 3, {0, 0, 3});
    const float sweep = arc->GetSweep();
    VECTOR2 points[4];
    for (int i = 0; i < 4; ++i) points[i] = arc->GetPoint(i);
    arc->Flip(1, nullptr);
    // Checked after the first flip as well, since a Flip that did nothing would pass the test of
    // two.
    EXPECT_NEAR(arc->GetSweep(), -sweep, kArcTolerance);
    arc->Flip(1, nullptr);
    EXPECT_NEAR(arc->GetSweep(), sweep, kArcTolerance);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(arc->GetPoint(i)[0], points[i][0], kArcTolerance);
        EXPECT_NEAR(arc->GetPoint(i)[1], points[i][1], kArcTolerance);
    }
}

TEST_F(FormsFixture, FormArc_InsertionKeepsTheCountAndSpreadsTheInterval) {
    auto arc = HalfCircle();
    arc->SetInterval(3.0f);
    arc->SnapToDots(DotAt(*arc, 1), 2);
    arc->InsertGroup(*MakeGroup({"1", "2"}));
    EXPECT_EQ(DotNames(*arc), (std::vector<std::string>{"", "1", "2", "", "", ""}));
    EXPECT_TRUE(arc->GetLock());
    EXPECT_FALSE(arc->GetIntervalLock());
    // The six dots stay and the spacing gives way, from 0.5625 to 3.14 / 5 or about 0.63, so the
    // last dot moves out to the end of the arc.
    EXPECT_NEAR(DotAt(*arc, 5)[0], -1.0f, kArcTolerance);
    auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName("2");
    EXPECT_EQ(performer->GetPosition(), DotAt(*arc, 2));
    EXPECT_EQ(performer->GetFormName(1, 0), arc->GetName());
}

TEST_F(FormsFixture, FormArc_SidesSetTheOutline) {
    auto arc = HalfCircle();
    arc->SetSides(3);
    EXPECT_EQ(arc->GetOutline().size(), 3u);
    // Three outline points are the start, the middle and the end, so index 1 is the middle at (0,
    // -1).
    EXPECT_NEAR(arc->GetOutline()[1][1], -1.0f, kArcTolerance);
}
