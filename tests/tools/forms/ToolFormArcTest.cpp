/*
 * Drives the arc tool from menu command to undo, using simulated strokes, typed values and button
 * pushes. A tool command comes first in each test, since the active tool and its panel are looked
 * up from it; a stroke then puts the form in the drill, and the checks compare form, panel and
 * undo count. The drill file's bytes, taken before and after, show whether an undo restored
 * everything and not just the form list. The last test runs the block tool through the same
 * interrupted drag.
 */
#include "FormToolFrame.h"
#include "forms/FormArc.h"
#include "tools/forms/ToolFAPanel.h"
#include "tools/forms/ToolFormArc.h"
#include "foundation/Ids.h"

#include <cmath>

using cdz::test::FormToolFrame;

using ArcTool = FormToolFrame;

TEST_F(ArcTool, ADragLaysAHalfCircleOverTheChordThatOneUndoTakesAway) {
    Command(cdz::kToolFormArc);
    ToolFormArc* tool = ActiveTool<ToolFormArc>();
    ASSERT_NE(tool, nullptr);
    ToolFAPanel* panel = ActivePanel<ToolFAPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetDotsSpin()->IsEnabled()) << "nothing to edit before the arc is drawn";

    Stroke(VECTOR2(-2, 0), VECTOR2(2, 0));
    ASSERT_EQ(Forms().size(), 1u);
    auto arc = std::dynamic_pointer_cast<FormArc>(Forms()[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetPoint(FormArc::POINT_START)[0], -2.0f, 0.05f);
    EXPECT_NEAR(arc->GetPoint(FormArc::POINT_END)[0], 2.0f, 0.05f);
    EXPECT_NEAR(arc->GetPoint(FormArc::POINT_CENTRE)[0], 0.0f, 0.05f);
    EXPECT_NEAR(arc->GetPoint(FormArc::POINT_CENTRE)[1], 0.0f, 0.05f);
    // Only the size of the sweep is checked, so either direction of turn passes. The chord runs
    // from -2 to 2 and the centre lies at its middle, which leaves half a turn.
    EXPECT_NEAR(std::fabs(arc->GetSweep()), 180.0f, 1.0f);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(tool->GetCurrentForm(), arc);

    EXPECT_TRUE(panel->GetDotsSpin()->IsEnabled());
    EXPECT_EQ(Shown(panel->GetIntervalSpin()), "3.00");
    EXPECT_EQ(panel->GetSidesSpin()->GetValue(), 44);
    EXPECT_TRUE(panel->GetIntervalLock()->GetValue());
    EXPECT_FALSE(panel->GetDotsLock()->GetValue());
    EXPECT_EQ(panel->GetDotsSpin()->GetValue(), arc->GetDotCount());
    EXPECT_EQ(panel->GetSlideRange(), arc->GetDotCount());

    ASSERT_EQ(UndoCount(), 1);
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

TEST_F(ArcTool, TheLocksTradePlacesAndThePanelEditsAreUndoneOneByOne) {
    Command(cdz::kToolFormArc);
    Stroke(VECTOR2(-2, 0), VECTOR2(2, 0));
    auto arc = std::dynamic_pointer_cast<FormArc>(Forms().at(0));
    ToolFAPanel* panel = ActivePanel<ToolFAPanel>();
    const std::string drawn = cdz::test::DrillFileBytes();
    // Counted before the lock clicks, so that the comparison with seatedSteps at the end covers
    // both clicks and the seating.
    const int steps = UndoCount();

    // The two locks exclude each other: releasing the interval lock sets the dots lock, and
    // releasing the dots lock sets the interval lock again.
    Toggle(panel->GetIntervalLock());
    EXPECT_FALSE(arc->GetIntervalLock());
    EXPECT_TRUE(arc->GetLock());
    EXPECT_TRUE(panel->GetDotsLock()->GetValue());
    Toggle(panel->GetDotsLock());
    EXPECT_TRUE(arc->GetIntervalLock());
    EXPECT_FALSE(arc->GetLock());
    const std::string unlocked = cdz::test::DrillFileBytes();
    const auto seated = SeatPerformers(*arc, 3);
    // The performers were seated on the form directly and not through the panel, so the panel is
    // refreshed before anything is typed into it.
    panel->UpdateToolDisplay();
    const std::string seatedBytes = cdz::test::DrillFileBytes();
    const int seatedSteps = UndoCount();

    Type(panel->GetSidesSpin(), "1");
    // An open outline has one point more than it has sides: the typed 1 is raised to 2 sides,
    // which gives 3 points.
    EXPECT_EQ(arc->GetOutlinePointCount(), 3) << "the panel gives an arc no fewer than two sides";
    EXPECT_EQ(Shown(panel->GetSidesSpin()), "2");
    // No fewer dots than the performers on the arc.
    Type(panel->GetDotsSpin(), "0");
    EXPECT_EQ(arc->GetDotCount(), 3);
    EXPECT_EQ(arc->GetPerformerCount(), 3);
    EXPECT_EQ(Shown(panel->GetDotsSpin()), "3");
    Type(panel->GetDotsSpin(), "7");
    EXPECT_EQ(arc->GetDotCount(), 7);
    EXPECT_EQ(panel->GetSlideRange(), 7);
    ExpectOnTheirDots(*arc);
    Push(panel->FindWindow(ToolFAPanel::kFlipHorizontalId));
    ExpectOnTheirDots(*arc);

    // Four steps: the sides, the dots raised to 3, the dots set to 7 and the flip. A value the
    // panel corrects still counts as one edit.
    EXPECT_EQ(UndoCount(), seatedSteps + 4);
    UndoDownTo(seatedSteps);
    EXPECT_EQ(cdz::test::DrillFileBytes(), seatedBytes);
    ExpectOnTheirDots(*arc);
    // The two lock clicks account for both steps, so seating the performers records none.
    EXPECT_EQ(seatedSteps, steps + 2);
    EXPECT_EQ(unlocked, drawn) << "two clicks give the locks back";
}

// Leaving the tool between press and release takes the unfinished form away; a
// finished one stays.
TEST_F(ArcTool, SwitchingToolsWhilePlacingRemovesTheUnfinishedForm) {
    for (int id : {cdz::kToolFormArc, cdz::kToolFormBlock}) {
        SCOPED_TRACE(id);
        Command(id);
        Press(0, 0);
        DragTo(2, 2);
        // The form is in the drill from the drag on, before the release, so leaving the tool has
        // something to take out.
        ASSERT_EQ(Forms().size(), 1u);
        ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
        // The release arrives when the placing tool is no longer active and must not bring the
        // form back.
        Release(2, 2);
        EXPECT_TRUE(Forms().empty());
    }
    Command(cdz::kToolFormArc);
    Stroke(VECTOR2(0, 0), VECTOR2(2, 2));
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    EXPECT_EQ(Forms().size(), 1u);
}
