/*
 * Drives the clone form tool with clicks on the field and input to its panel, then reads the
 * outcome from the drill's forms, the panel's controls and the undo count. Each test first makes a
 * finished clone the same way: choose the tool, click two points, press the finish button. Two of
 * the tests also save the drill's bytes along with the undo count, make further changes, undo down
 * to that count and expect the same bytes again.
 */
#include "FormToolFrame.h"
#include "forms/FormClone.h"
#include "motion/Bezier.h"
#include "tools/forms/ToolFClPanel.h"
#include "tools/forms/ToolFormClone.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"
#include "foundation/Ids.h"

#include <wx/choice.h>

using cdz::test::FormToolFrame;

using CloneTool = FormToolFrame;

TEST_F(CloneTool, ClickedControlPointsAreRepeatedByThePanel) {
    Command(cdz::kToolFormClone);
    ToolFormClone* tool = ActiveTool<ToolFormClone>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    ToolFClPanel* panel = ActivePanel<ToolFClPanel>();
    ASSERT_NE(panel, nullptr);

    // The first press already puts the form in the drill and makes the undo step that later points
    // join, so one undo takes the clone away with all its points.
    Click(0, 0);
    EXPECT_EQ(Forms().size(), 1u);
    EXPECT_EQ(UndoCount(), 1);
    Click(1, 0);
    EXPECT_EQ(UndoCount(), 1) << "later points add no step";
    Push(panel->GetFinishButton());
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_EQ(panel->GetFinishButton()->GetLabel(), "Create New Form");

    auto clone = std::dynamic_pointer_cast<FormClone>(Forms().at(0));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetBezier()->GetNodeCount(), 2);
    EXPECT_EQ(panel->GetDotChoice()->GetCount(), 2u);
    // Taken while the finished clone is one undo step, so undoing the panel edits below down to
    // step 1 must give these bytes back.
    const std::string drawn = cdz::test::DrillFileBytes();

    // Two control points times 3 copies make 6 dots, and the slide range follows that total, not
    // the 2 clicked points.
    Type(panel->GetCloneCountSpin(), "3");
    EXPECT_EQ(clone->GetCopies(), 3);
    EXPECT_EQ(clone->GetDotCount(), 6);
    EXPECT_EQ(panel->GetDotsLabel()->GetLabel(), "Number of Dots: 6");
    EXPECT_EQ(panel->GetSlideRange(), 6);
    // Out-of-range numbers are pulled to the nearest limit, not refused: 500 becomes 100 copies,
    // -300 an offset of -100 and 400 a rotation of 360.
    Type(panel->GetCloneCountSpin(), "500");
    EXPECT_EQ(clone->GetCopies(), 100);
    EXPECT_EQ(Shown(panel->GetCloneCountSpin()), "100");
    Type(panel->GetOffsetSpin(1), "-300");
    EXPECT_EQ(clone->GetOffset(1), -100);
    Type(panel->GetRotationSpin(), "400");
    EXPECT_FLOAT_EQ(clone->GetRotation(), 360.0f);
    EXPECT_EQ(Shown(panel->GetRotationSpin()), "360.00");

    UndoDownTo(1);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

// More dots given to a finished clone stay with it when the user leaves the tool;
// only a clone still being made goes away.
TEST_F(CloneTool, OnlyAnUnfinishedCloneLeavesWithTheTool) {
    Command(cdz::kToolFormClone);
    Click(0, 0);
    Click(1, 0);
    ToolFClPanel* panel = ActivePanel<ToolFClPanel>();
    Push(panel->GetFinishButton());
    auto clone = std::dynamic_pointer_cast<FormClone>(Forms().at(0));
    const int steps = UndoCount();
    // Opened again for editing, as selecting it does, and given one more point.
    ActiveTool<ToolFormClone>()->SetCurrentForm(clone);
    ActiveTool<ToolFormClone>()->AddNewDots();
    Click(2, 0);
    EXPECT_EQ(clone->GetBezier()->GetNodeCount(), 3);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    ASSERT_EQ(Forms().size(), 1u);
    EXPECT_EQ(Forms()[0], clone);
    UndoDownTo(steps);
    // Read from the drill again instead of through clone, so the check sees whichever form object
    // the set holds after the undo.
    auto restored = std::dynamic_pointer_cast<FormClone>(Forms().at(0));
    EXPECT_EQ(restored->GetBezier()->GetNodeCount(), 2);

    Command(cdz::kToolFormClone);
    // One press is enough to raise the count to 2; without the finish button this second clone
    // must go when the tool changes.
    Click(4, 4);
    EXPECT_EQ(Forms().size(), 2u);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    EXPECT_EQ(Forms().size(), 1u);
}

// The panel's dot controls reach the clone through its tool: "Add New Dots" lets presses
// add points to a finished clone and "Delete Dot" takes the chosen point off, each one
// undo step.
TEST_F(CloneTool, ThePanelAddsAndDeletesControlPointsOfAFinishedClone) {
    Command(cdz::kToolFormClone);
    Click(0, 0);
    Click(1, 0);
    ToolFClPanel* panel = ActivePanel<ToolFClPanel>();
    ASSERT_NE(panel, nullptr);
    Push(panel->GetFinishButton());
    auto clone = std::dynamic_pointer_cast<FormClone>(Forms().at(0));
    ASSERT_NE(clone, nullptr);
    const int steps = UndoCount();
    const std::string finished = cdz::test::DrillFileBytes();

    Push(wxWindow::FindWindowByLabel("Add New Dots", panel));
    EXPECT_TRUE(ActiveTool<ToolFormClone>()->IsPlacing());
    Click(2, 0);
    Push(panel->GetFinishButton());
    EXPECT_EQ(clone->GetBezier()->GetNodeCount(), 3);
    EXPECT_EQ(panel->GetDotChoice()->GetCount(), 3u);
    EXPECT_EQ(UndoCount(), steps + 1);

    wxChoice* choice = panel->GetDotChoice();
    // The event is built by hand because changing a wxChoice from code sends none. Its index
    // counts from 0, so 1 picks the second of the three points.
    wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
    pick.SetEventObject(choice);
    pick.SetInt(1);
    choice->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(panel->GetCurrentDot(), 1);
    Push(wxWindow::FindWindowByLabel("Delete Dot", panel));
    EXPECT_EQ(clone->GetBezier()->GetNodeCount(), 2);
    EXPECT_EQ(UndoCount(), steps + 2);

    // Takes back two steps, the deletion and then the added point.
    UndoDownTo(steps);
    EXPECT_EQ(cdz::test::DrillFileBytes(), finished);
}
