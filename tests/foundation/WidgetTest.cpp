/*
 * Exercises the two canvas widgets, one that stretches points with a box and one that turns or
 * moves them about a centre. A drag takes the new pointer position, the part that was picked and
 * pointers to the points, which it changes in place. The rotating widget also answers to the
 * handle distance and the modifier keys of a fake view that it is never handed, so those tests
 * build the view first and change its keys between drags.
 */
#include "foundation/Painter.h"
#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"
#include "support/ArchiveRoundTrip.h"
#include "support/FakeWindowSide.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <string>
#include <vector>

namespace {
// Takes vectors of either size and compares x and y only; a z component goes unchecked.
template <class Vector>
void ExpectNear2(const Vector& actual, float x, float y) {
    EXPECT_NEAR(actual[0], x, 1e-4f);
    EXPECT_NEAR(actual[1], y, 1e-4f);
}

// A canvas whose turning handle lies 2 units out, with the modifiers a test holds.
class HandleFieldView : public cdz::test::FakeFieldView {
public:
    HandleFieldView() { handleDistance = 2.0f; }
};
}  // namespace

TEST(WidgetExpand, DraggingOneCornerMovesOnlyItsEdges) {
    WidgetExpand widget;
    EXPECT_EQ(widget.GetFirst(), VECTOR2(1, 1));
    EXPECT_EQ(widget.GetSecond(), VECTOR2(-1, -1));
    // The picked corner mixes both stored ones: x goes to the first, giving (3, 1), and y to the
    // second, giving (-1, -2).
    widget.Drag(VECTOR3(3, -2, 0), WidgetExpand::PICK_FIRST_X_SECOND_Y);
    EXPECT_EQ(widget.GetFirst(), VECTOR2(3, 1));
    EXPECT_EQ(widget.GetSecond(), VECTOR2(-1, -2));
    widget.Drag(VECTOR3(9, 9, 0), 42);  // not a corner
    EXPECT_EQ(widget.GetFirst(), VECTOR2(3, 1));
}

TEST(WidgetExpand, PointsFollowTheBoxAndReturnExactlyToTheStart) {
    WidgetExpand widget(VECTOR2(4, 4), VECTOR2(0, 0));
    widget.SaveStart();
    const std::vector<VECTOR3> start = {VECTOR3(1, 1, 0), VECTOR3(4, 2, 0), VECTOR3(0, 4, 0)};
    // Each step maps the positions held at the start, never the previous step's.
    for (const VECTOR3& corner : {VECTOR3(8, 6, 0), VECTOR3(2, 3, 0), VECTOR3(4, 4, 0)}) {
        std::vector<VECTOR3> points = start;
        std::vector<VECTOR3*> targets = {&points[0], &points[1], &points[2]};
        // The points are reset on each pass while the box keeps its last shape, so the mapping has
        // to run from the box stored by SaveStart. In the second pass corner (2, 3) scales by 0.5
        // and 0.75, taking (4, 2) to (2, 1.5); measured from the 8 by 6 box of the first pass it
        // would land on (1, 1).
        widget.Drag(corner, WidgetExpand::PICK_FIRST, &targets, true);
        const float sx = corner[0] / 4.0f;
        const float sy = corner[1] / 4.0f;
        for (size_t i = 0; i < start.size(); ++i) {
            ExpectNear2(points[i], start[i][0] * sx, start[i][1] * sy);
        }
        // Back at the original corner the comparison is exact, so no rounding may be left in the
        // points.
        if (corner == VECTOR3(4, 4, 0)) {
            EXPECT_EQ(points, start);
        }
    }
}

TEST(WidgetExpand, AFlatBoxPutsEveryPointOnItsFirstCorner) {
    // Both corners have x = 2, so there is no width to scale by. The point takes the first
    // corner's new x of 6, while its y stays 1 because the height is unchanged.
    WidgetExpand widget(VECTOR2(2, 4), VECTOR2(2, 0));
    VECTOR3 p(2, 1, 0);
    std::vector<VECTOR3*> targets = {&p};
    widget.Drag(VECTOR3(6, 4, 0), WidgetExpand::PICK_FIRST, &targets);
    ExpectNear2(p, 6, 1);
}

TEST(WidgetExpand, ReadOutPadsSmallPercentages) {
    WidgetExpand widget(VECTOR2(10, 10), VECTOR2(0, 0));
    EXPECT_EQ(widget.GetPercentText(), "x:   0.00%  y:   0.00%");  // no start size yet
    widget.SaveStart();
    // The percentages compare the size now with the saved 10 by 10: 5 / 10 is 50% and 20 / 10 is
    // 200%. Each number is filled up to six characters, so 5.00 gets two extra spaces.
    widget.SetFirstCorner(5, 20);
    EXPECT_EQ(widget.GetPercentText(), "x:  50.00%  y: 200.00%");
    widget.SetFirstCorner(0.5f, 10);
    EXPECT_EQ(widget.GetPercentText(), "x:   5.00%  y: 100.00%");
}

TEST(WidgetExpand, BoxesOverlapWhenTheyTouch) {
    const WidgetExpand box(VECTOR2(2, 2), VECTOR2(0, 0));
    // The boxes share only the edge at x = 2, which counts as overlap; the 0.01 gaps below do not.
    EXPECT_TRUE(box.Intersects(WidgetExpand(VECTOR2(4, 2), VECTOR2(2, 0))));
    EXPECT_TRUE(box.Intersects(WidgetExpand(VECTOR2(-1, -1), VECTOR2(3, 3))));  // corners in either order
    EXPECT_FALSE(box.Intersects(WidgetExpand(VECTOR2(4, 2), VECTOR2(2.01f, 0))));
    EXPECT_FALSE(box.Intersects(WidgetExpand(VECTOR2(2, -0.01f), VECTOR2(0, -1))));
}

TEST(WidgetExpand, ArchiveKeepsBothCorners) {
    WidgetExpand widget(VECTOR2(3, 2), VECTOR2(-1, -4));
    const std::string text = cdz::test::ArchiveOf(widget);
    const WidgetExpand back = cdz::test::FromArchive<WidgetExpand>(text);
    EXPECT_EQ(cdz::test::ArchiveOf(back), text);
    EXPECT_EQ(back.GetFirst(), widget.GetFirst());
    EXPECT_EQ(back.GetSecond(), widget.GetSecond());
}

TEST(WidgetRotate, TheTurningHandleKeepsItsDistanceInTheWidgetsDirection) {
    HandleFieldView view;
    WidgetRotate widget;
    widget.SetCentre(VECTOR2(1, 1));
    ExpectNear2(widget.GetHandle(), 1, -1);  // angle 0: straight below
    EXPECT_DOUBLE_EQ(widget.SetAngle(90.0), 90.0);
    // Angles run counter-clockwise from straight below, so 90 degrees puts the handle 2 units to
    // the right of (1, 1).
    ExpectNear2(widget.GetHandle(), 3, 1);
    EXPECT_EQ(widget.GetAngleText(), "Rotate: 90.00");
}

TEST(WidgetRotate, DraggingTheHandleTurnsThePointsAboutTheCentre) {
    HandleFieldView view;
    WidgetRotate widget;
    widget.SetCentre(VECTOR2(0, 0));
    VECTOR3 p(1, 0, 0);
    std::vector<VECTOR3*> points = {&p};
    // The handle dragged to the right: the widget points at 90 degrees, a quarter turn.
    EXPECT_NEAR(widget.Drag(VECTOR3(5, 0, 0), WidgetRotate::PICK_HANDLE, &points), 90.0, 1e-4);
    ExpectNear2(p, 0, 1);
    // The result is the turn made by this drag, not the new angle: the handle goes from 90 to 270
    // degrees, which is 180, and the point goes from (0, 1) to (0, -1).
    EXPECT_NEAR(widget.Drag(VECTOR3(-1, 0, 0), WidgetRotate::PICK_HANDLE, &points), 180.0, 1e-4);
    ExpectNear2(p, 0, -1);
    // With Ctrl alone the direction snaps to the nearest eighth turn.
    view.modifiers = wxMOD_CONTROL;
    // The pointer lies about 16.7 degrees above the right, which is 106.7 from straight below; the
    // nearest multiple of 45 is 90.
    widget.Drag(VECTOR3(1, 0.3f, 0), WidgetRotate::PICK_HANDLE, &points);
    EXPECT_NEAR(widget.GetAngle(), 90.0, 1e-4);
    ExpectNear2(p, 0, 1);
}

TEST(WidgetRotate, CtrlMovesOnlyThePivot) {
    HandleFieldView view;
    WidgetRotate widget;
    VECTOR3 p(1, 1, 0);
    std::vector<VECTOR3*> points = {&p};
    // Moving the centre turns nothing, so the result is 0, but the points shift along with it by
    // (2, 0).
    EXPECT_EQ(widget.Drag(VECTOR3(2, 0, 0), WidgetRotate::PICK_CENTRE, &points), 0.0);
    ExpectNear2(p, 3, 1);
    view.modifiers = wxMOD_CONTROL;
    widget.Drag(VECTOR3(5, 5, 0), WidgetRotate::PICK_CENTRE, &points);
    ExpectNear2(p, 3, 1);
    EXPECT_EQ(widget.GetCentre(), VECTOR2(5, 5));
    ExpectNear2(widget.GetHandle(), 5, 3);
    view.modifiers = wxMOD_CONTROL | wxMOD_SHIFT;  // not Ctrl alone
    // The points move again by the centre's step from (5, 5) to (6, 5), so x goes from 3 to 4.
    widget.Drag(VECTOR3(6, 5, 0), WidgetRotate::PICK_CENTRE, &points);
    ExpectNear2(p, 4, 1);
}

// The centre shows a drag that moves the pivot alone in orange, as the frame's draw
// options say; the keys held at the time of drawing change nothing.
TEST(WidgetRotate, TheCentreIsOrangeWhenTheDrawOptionsSayThePivotMovesAlone) {
    // Registers itself as the painter and collects one letter per marble. The destructor
    // unregisters it, since it lives on the stack and a later draw would otherwise reach a dead
    // object.
    struct Marbles : Painter {
        Marbles() { Painter::Set(this); }
        ~Marbles() override { Painter::Set(nullptr); }
        void DrawBlueMarble(const VECTOR3& /*point*/) override { drawn += 'b'; }
        void DrawOrangeMarble(const VECTOR3& /*point*/) override { drawn += 'o'; }
        void DrawGreenMarble(const VECTOR3& /*point*/) override { drawn += 'g'; }
        std::string drawn;
    } painter;
    HandleFieldView view;
    WidgetRotate widget;
    widget.Draw(Painter::kRender, false, true);
    widget.Draw(Painter::kRender, true, false);
    view.modifiers = wxMOD_CONTROL;
    widget.Draw(Painter::kRender, false, false);
    // Ctrl is held for the last draw without the option being set, and it adds no second o.
    EXPECT_EQ(painter.drawn, "obgb");
}

TEST(WidgetRotate, FlippingMirrorsTheCentreAndTheAngle) {
    HandleFieldView view;
    WidgetRotate widget(30.0);
    widget.SetCentre(VECTOR2(1, 2));
    const VECTOR3 mirror(0, 0, 0);
    // Mirroring left and right negates the angle: 360 - 30 = 330. Mirroring up and down gives 180
    // minus the angle, so 180 - 330 = -150, brought into range as 210.
    widget.Flip(0, &mirror);
    EXPECT_EQ(widget.GetCentre(), VECTOR2(-1, 2));
    EXPECT_DOUBLE_EQ(widget.GetAngle(), 330.0);
    widget.Flip(1, &mirror);
    EXPECT_EQ(widget.GetCentre(), VECTOR2(-1, -2));
    EXPECT_DOUBLE_EQ(widget.GetAngle(), 210.0);  // 540 - 330
}
