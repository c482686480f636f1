/*
 * Tests the path tool: a press on a performer's path opens it in the tool's panel, whose buttons
 * then split, delete, retype or smooth it. The tests that open a path make set 2 current first,
 * since the tool takes the path that leads into the current set. Edits are checked on the path's
 * nodes and segments and on the performers' positions. Every test saves the drill's bytes just
 * before the edits it examines and expects them again at its end.
 */
#include "PathToolsFixture.h"
#include "foundation/Ids.h"

#include "motion/Bezier.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "tools/forms/ToolPPanel.h"
#include "tools/forms/ToolPaths.h"
#include "widgets/myStaticText.h"

#include <wx/combobox.h>

namespace cdz::test {

class PathsTool : public PathToolsTest {
protected:
    // Null unless the path tool is the active one, so the path mode command has to come first.
    ToolPPanel* PathsPanel() {
        auto* tool = Active<ToolPaths>();
        return tool != nullptr ? tool->GetPathsPanel() : nullptr;
    }
    // Opens the tool on the performer's path into set 2 and splits its one segment;
    // null when the path did not open.
    ToolPPanel* OpenSplitPathOf(const Performer& performer) {
        Command(cdz::kToolModePaths);
        // The press takes its x from the performer's place at the start of set 1 and lies at y 2,
        // short of the path's end at y 4 in set 2. It finds the path only if set 2 is already
        // current, which the caller must see to.
        Press(performer.GetPositionAt(1, 0)[0], 2.0f);
        Release(performer.GetPositionAt(1, 0)[0], 2.0f);
        ToolPPanel* panel = PathsPanel();
        if (panel == nullptr || panel->GetPath() == nullptr) {
            return nullptr;
        }
        Click(panel->FindWindow(ToolPPanel::ID_SPLIT));
        return panel;
    }
};

// In path mode a press on the path into the current set hands that path to the tool.
TEST_F(PathsTool, APressOnAPathOpensItAndSplittingASegmentIsOneUndoStep) {
    auto row = AddRow(2);
    Sets()->SetCurrentSetAndCount(2, 0);
    Command(cdz::kToolModePaths);
    ASSERT_EQ(ActiveToolId(), 1103);
    ToolPPanel* panel = PathsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPerformerLabel()->GetLabel(), "Performer: None");
    EXPECT_EQ(panel->GetPath(), nullptr);

    Press(row[1]->GetPositionAt(1, 0)[0], 2.0f);
    Release(row[1]->GetPositionAt(1, 0)[0], 2.0f);
    ASSERT_NE(panel->GetPath(), nullptr);
    EXPECT_EQ(panel->GetPerformerLabel()->GetLabel(), "Performer: " + wxString::FromUTF8(row[1]->GetName()));
    EXPECT_EQ(panel->GetSetLabel()->GetLabel(), "Set: 1");
    EXPECT_EQ(panel->GetSegmentCombo()->GetCount(), 1u);

    // Saved after the path is open but before the split, so the single undo has to account for the
    // split alone.
    const std::string before = Bytes();
    Click(panel->FindWindow(ToolPPanel::ID_SPLIT));
    ASSERT_NE(panel->GetPath(), nullptr);
    // Splitting adds one node between the two ends: 2 nodes with 1 segment become 3 nodes with 2
    // segments, and the first half stays the chosen segment.
    EXPECT_EQ(panel->GetPath()->GetNodeCount(), 3);
    EXPECT_EQ(panel->GetSegmentCombo()->GetCount(), 2u);
    EXPECT_EQ(panel->GetSegment(), 0);
    EXPECT_EQ(row[1]->GetPositionAt(2, 0), VECTOR3(0.0f, 4.0f, 0.0f)) << "the path still ends at the picture";
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(PathsTool, SegmentTypesFollowTheButtonsOneUndoStepEach) {
    auto row = AddRow(1);
    Sets()->SetCurrentSetAndCount(2, 0);
    ToolPPanel* panel = OpenSplitPathOf(*row[0]);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetPath(), nullptr);
    const std::string before = Bytes();
    const int first = panel->GetPath()->GetSegmentType(0);
    // Picks a type the segment does not have yet, so that the radio button makes a real change
    // whatever the starting type is. If it starts as 2, other is 3 and the curve button is used;
    // if it starts as 3, other is 2 and the line button is used.
    const int other = first == 3 ? 2 : 3;
    Choose(other == 3 ? panel->GetCurveRadio() : panel->GetLineRadio());
    EXPECT_EQ(panel->GetPath()->GetSegmentType(0), other);
    // The radio buttons act on the chosen segment only; the second one keeps its type until the
    // set-to-all button copies the first one's type to it.
    EXPECT_EQ(panel->GetPath()->GetSegmentType(1), first);
    Click(panel->FindWindow(ToolPPanel::ID_SET_TO_ALL));
    EXPECT_EQ(panel->GetPath()->GetSegmentType(1), other);
    EXPECT_EQ(row[0]->GetPositionAt(2, 0), VECTOR3(-1.0f, 4.0f, 0.0f)) << "the ends stay";
    Undo();
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(PathsTool, DeletingASegmentKeepsTheEndAtTheNextPicture) {
    auto row = AddRow(1);
    Sets()->SetCurrentSetAndCount(2, 0);
    ToolPPanel* panel = OpenSplitPathOf(*row[0]);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetPath(), nullptr);
    ASSERT_EQ(panel->GetPath()->GetNodeCount(), 3);
    // Holds the path already split, so the undos at the end must bring back three nodes, not the
    // unsplit path.
    const std::string before = Bytes();
    panel->GetSegmentCombo()->SetSelection(1);
    // SetSelection sends no event in wxWidgets, so the panel is told of the choice by hand.
    // Segment 1 is the last one, the case where removing a segment could also take away the path's
    // end.
    wxCommandEvent chosen(wxEVT_COMBOBOX, ToolPPanel::ID_SEGMENT);
    chosen.SetEventObject(panel->GetSegmentCombo());
    panel->GetSegmentCombo()->GetEventHandler()->ProcessEvent(chosen);
    Click(panel->FindWindow(ToolPPanel::ID_DELETE));
    EXPECT_EQ(panel->GetPath()->GetNodeCount(), 2);
    Click(panel->FindWindow(ToolPPanel::ID_DELETE));
    EXPECT_EQ(panel->GetPath()->GetNodeCount(), 2) << "a path keeps two nodes";
    // With two nodes left, index 1 is the end node. It is compared in x and y with the performer's
    // place at the start of set 2.
    const VECTOR3* last = panel->GetPath()->GetNodePosition(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(VECTOR2(*last), VECTOR2(row[0]->GetPositionAt(2, 0)));
    Undo();
    Undo();
    EXPECT_EQ(Bytes(), before);
}

// From set 1 to set 3 over 8 + 8 counts: set 2's picture moves to the middle.
TEST_F(PathsTool, SmoothingPutsTheSetStartsOnTheStraightLineByCountsAndUndoesAsOneStep) {
    auto row = AddRow(2);
    // Moves both performers well off the straight line in set 2, so that smoothing has something
    // to correct.
    row[0]->SetFieldPosition(VECTOR3(5.0f, 1.0f, 0.0f), 2, 0);
    row[1]->SetFieldPosition(VECTOR3(-6.0f, 2.0f, 0.0f), 2, 0);
    Select(row);
    Sets()->SetCurrentSetAndCount(1, 0);
    Command(cdz::kToolModePaths);
    ToolPPanel* panel = PathsPanel();
    ASSERT_NE(panel, nullptr);
    // This is a reference to the timeline's own range, so setting its ends here changes what the
    // smoothing button works with.
    SetCountRange& range = _frame->GetPanelTimeline()->GetPlaybackRange();
    range.SetStart(SetCountPosition(1, 0, 0));
    range.SetEnd(SetCountPosition(3, 0, 0));
    const std::string before = Bytes();
    Click(panel->FindWindow(ToolPPanel::ID_SMOOTH));
    for (const auto& performer : row) {
        // The factor is set 2's share of the counts: 8 of 8 + 8 gives 0.5. With unequal sets, such
        // as 8 and 4 counts, it would be 8/12 and the plain middle would be wrong.
        const VECTOR3 middle = (performer->GetPositionAt(1, 0) + performer->GetPositionAt(3, 0)) * 0.5f;
        EXPECT_NEAR(performer->GetPositionAt(2, 0)[0], middle[0], 1e-4);
        EXPECT_NEAR(performer->GetPositionAt(2, 0)[1], middle[1], 1e-4);
    }
    // One undo must put both performers back at their places off the line.
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(PathsTool, WithoutAPathTheSegmentButtonsDoNothing) {
    AddRow(1);
    Command(cdz::kToolModePaths);
    ToolPPanel* panel = PathsPanel();
    ASSERT_NE(panel, nullptr);
    const std::string before = Bytes();
    for (int id : {ToolPPanel::ID_SPLIT, ToolPPanel::ID_DELETE, ToolPPanel::ID_SET_TO_ALL}) {
        Click(panel->FindWindow(id));
    }
    EXPECT_EQ(Bytes(), before);
    // Equal bytes alone would not show an empty step left by a button, so the undo list must be
    // empty as well. This also requires that adding the row and entering path mode leave no step
    // there.
    EXPECT_FALSE(UndoSingleton::Instance()->CanUndo());
}

}  // namespace cdz::test
