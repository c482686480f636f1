/*
 * Checks the circle tool: the press fixes the centre, the drag gives the radius, and the panel
 * shows and edits the result. The second test types values below the limits, down to a circle
 * shrunk to a point, and verifies that seated performers stay on their dots and that the undo
 * steps lead back to the drawn state.
 */
#include "FormToolFrame.h"
#include "forms/FormCircle.h"
#include "tools/forms/ToolFCPanel.h"
#include "tools/forms/ToolFormCircle.h"
#include "foundation/Ids.h"

#include <cmath>

using cdz::test::FormToolFrame;

using CircleTool = FormToolFrame;

TEST_F(CircleTool, APressSetsTheCentreAndTheDragTheRadius) {
    Command(cdz::kToolFormCircle);
    ASSERT_NE(ActiveTool<ToolFormCircle>(), nullptr);
    Stroke(VECTOR2(1, 1), VECTOR2(3, 1));
    ASSERT_EQ(Forms().size(), 1u);
    auto circle = std::dynamic_pointer_cast<FormCircle>(Forms()[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetPoint(FormCircle::POINT_CENTRE)[0], 1.0f, 0.05f);
    EXPECT_NEAR(circle->GetPoint(FormCircle::POINT_CENTRE)[1], 1.0f, 0.05f);
    EXPECT_NEAR(circle->GetRadius(), 2.0f, 0.05f);
    // One dot for each three steps of perimeter, with the fraction cut off. The perimeter comes
    // from the circle itself, so the small tolerance of the drag cannot upset the count.
    EXPECT_EQ(circle->GetDotCount(), int(circle->GetPerimeter() / (3.0f * Form::kStepSize)));

    ToolFCPanel* panel = ActivePanel<ToolFCPanel>();
    ASSERT_NE(panel, nullptr);
    // The panel shows ten times the form's radius: a radius of 2 appears as about 20.
    EXPECT_NEAR(panel->GetRadiusSpin()->GetValue(), 10.0f * circle->GetRadius(), 1e-3f);
    EXPECT_EQ(panel->GetSidesSpin()->GetValue(), 45);

    ASSERT_EQ(UndoCount(), 1) << "the drawing is one gesture";
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

TEST_F(CircleTool, SidesBelowThreeAreRaisedAndEveryChangeIsOneUndoStep) {
    Command(cdz::kToolFormCircle);
    Stroke(VECTOR2(0, 0), VECTOR2(2, 0));
    auto circle = std::dynamic_pointer_cast<FormCircle>(Forms().at(0));
    const auto seated = SeatPerformers(*circle, 3);
    ToolFCPanel* panel = ActivePanel<ToolFCPanel>();
    panel->UpdateToolDisplay();
    const std::string drawn = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    Type(panel->GetSidesSpin(), "2");
    EXPECT_EQ(circle->GetSides(), 3);
    EXPECT_EQ(Shown(panel->GetSidesSpin()), "3");
    ExpectOnTheirDots(*circle);
    Type(panel->GetRadiusSpin(), "-5");
    EXPECT_NEAR(circle->GetRadius(), 0.0f, 1e-5f);
    EXPECT_EQ(Shown(panel->GetRadiusSpin()), "0.00");
    // By the panel's scale 25 would be a radius of 2.5, but a circle already shrunk to 0 does not
    // grow again.
    Type(panel->GetRadiusSpin(), "25");
    EXPECT_NEAR(circle->GetRadius(), 0.0f, 1e-5f) << "a circle of radius 0 keeps it";
    Type(panel->GetDotsSpin(), "8");
    EXPECT_EQ(circle->GetDotCount(), 8);
    ExpectOnTheirDots(*circle);
    for (const auto& performer : seated) {
        // With radius 0 the dots share one point, where a division by the radius or perimeter
        // would give NaN or infinity; the positions must stay finite.
        const VECTOR3 at = performer->GetPositionAt(1, 0);
        EXPECT_TRUE(std::isfinite(at[0]) && std::isfinite(at[1]));
    }

    // One step for each typed value, including the 25 that left the radius at 0.
    EXPECT_EQ(UndoCount(), steps + 4);
    UndoDownTo(steps);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
}
