/*
 * Checks that a drag with the block tool gives a closed rectangular outline, and that panel edits
 * to its intervals and segments keep to their limits and can be undone. The outline is read
 * through its Bezier nodes, where the first corner is repeated as the last node. A second test
 * covers the panel's create button when no press on the canvas follows.
 */
#include "FormToolFrame.h"
#include "forms/FormBlock.h"
#include "motion/Bezier.h"
#include "tools/forms/ToolFBPanel.h"
#include "tools/forms/ToolFormBlock.h"
#include "widgets/myStaticText.h"
#include "foundation/Ids.h"

#include <wx/combobox.h>

using cdz::test::FormToolFrame;

using BlockTool = FormToolFrame;

namespace {
// Returns a copy, so a value read before an edit does not change with the outline. The index must
// be below the node count.
VECTOR3 Node(const FormBlock& block, int i) { return *block.GetBezier()->GetNodePosition(i); }
}  // namespace

TEST_F(BlockTool, ADragOutlinesARectangleWhoseSegmentsThePanelEdits) {
    Command(cdz::kToolFormBlock);
    ToolFormBlock* tool = ActiveTool<ToolFormBlock>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    Stroke(VECTOR2(-2, -1), VECTOR2(2, 1));
    ASSERT_EQ(Forms().size(), 1u);
    auto block = std::dynamic_pointer_cast<FormBlock>(Forms()[0]);
    ASSERT_NE(block, nullptr);
    // Four corners and the first one again to close the outline, hence five nodes for four
    // segments.
    ASSERT_EQ(block->GetBezier()->GetNodeCount(), 5);
    // P, (Px, Qy), Q, (Qx, Py), P
    const float expected[5][2] = {{-2, -1}, {-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Node(*block, i)[0], expected[i][0], 0.05f) << i;
        EXPECT_NEAR(Node(*block, i)[1], expected[i][1], 0.05f) << i;
        if (i < 4) {
            EXPECT_EQ(block->GetBezier()->GetSegmentType(i), 2) << i;
        }
    }
    EXPECT_GT(block->GetDotCount(), 0);
    ASSERT_EQ(UndoCount(), 1);

    ToolFBPanel* panel = ActivePanel<ToolFBPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel->GetIntervalSpin(0)), "3.00");
    EXPECT_EQ(Shown(panel->GetIntervalSpin(1)), "3.00");
    EXPECT_EQ(panel->GetSegmentCombo()->GetCount(), 4u);
    EXPECT_EQ(panel->GetDotsLabel()->GetLabel(), wxString::Format("Number of Dots: %d", block->GetDotCount()));

    const auto seated = SeatPerformers(*block, 2);
    panel->UpdateToolDisplay();
    const std::string drawn = cdz::test::DrillFileBytes();
    Type(panel->GetIntervalSpin(0), "0");
    EXPECT_FLOAT_EQ(block->GetInterval(0), 1.0f);
    EXPECT_EQ(Shown(panel->GetIntervalSpin(0)), "1.00");
    ExpectOnTheirDots(*block);
    // Segment "1" selected: its end node goes, and a triangle of four nodes is left.
    Push(panel->FindWindow(ToolFBPanel::kDeleteSegmentId));
    EXPECT_EQ(block->GetBezier()->GetNodeCount(), 4);
    // Node 1 was (-2, 1). With it gone, the old node 2 at (2, 1) moves down to index 1, so x is
    // now 2.
    EXPECT_NEAR(Node(*block, 1)[0], 2.0f, 0.05f);
    const int steps = UndoCount();
    // Four nodes are three corners and the closing one, the fewest an outline keeps. The refused
    // deletion must not leave an undo step either.
    Push(panel->FindWindow(ToolFBPanel::kDeleteSegmentId));
    EXPECT_EQ(block->GetBezier()->GetNodeCount(), 4) << "an outline keeps four nodes";
    EXPECT_EQ(UndoCount(), steps);

    // Step 1 is the drawing itself. The bytes in drawn were taken after the performers were
    // seated, so this match also relies on seating adding no step.
    UndoDownTo(1);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
}

TEST_F(BlockTool, CreateNewFormWithoutAPressAddsNothing) {
    Command(cdz::kToolFormBlock);
    ToolFBPanel* panel = ActivePanel<ToolFBPanel>();
    Push(panel->FindWindow(ToolFBPanel::kCreateFormId));
    // The second push comes while the first is still waiting for a press, and must not add a form
    // or an undo step.
    Push(panel->FindWindow(ToolFBPanel::kCreateFormId));
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(panel->GetIntervalSpin(0)->IsEnabled());
}
