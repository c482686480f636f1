#include "PathToolsFixture.h"
#include "foundation/Ids.h"

#include "motion/Bezier.h"
#include "tools/forms/ToolFTLPanel.h"
#include "tools/forms/ToolFollowLeader.h"
#include "widgets/myPropertiesButton.h"

namespace cdz::test {

class FollowLeaderTool : public PathToolsTest {
protected:
    ToolFollowLeader* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kToolFollowLeader);
        return Active<ToolFollowLeader>();
    }
    static ToolFTLPanel* PanelOf(ToolFollowLeader* tool) { return dynamic_cast<ToolFTLPanel*>(tool->GetPanel()); }
    // Draws the head's path with presses on the field, then finishes it with straight segments.
    void DrawStraight(ToolFollowLeader* tool, const std::vector<VECTOR2>& points) {
        for (const VECTOR2& p : points) {
            Press(p[0], p[1]);
            Release(p[0], p[1]);
        }
        ToolFTLPanel* panel = PanelOf(tool);
        Click(panel->GetFinishButton());
        EXPECT_EQ(panel->GetFinishButton()->GetLabel(), "Accept Path");
        tool->GetLeaderPath()->SetAllSegmentTypes(2);
        tool->ApplyPath();
    }
    static void ExpectAt(const std::shared_ptr<Performer>& performer, float x, float y) {
        const VECTOR3 p = performer->GetPositionAt(2, 0);
        EXPECT_NEAR(p[0], x, 0.05f) << performer->GetName();
        EXPECT_NEAR(p[1], y, 0.05f) << performer->GetName();
    }
};

// Starting points (-3,0), (-1,0) and (1,0); the head (the last selected) walks
// 5 up from (1,0); everyone covers 5 along the track through the points ahead.
TEST_F(FollowLeaderTool, EveryoneFollowsTheHeadsTrackForTheHeadsDistance) {
    auto row = AddRow(3);
    Select(row);
    const std::string before = Bytes();
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetLeaderPath(), nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_FALSE(PanelOf(tool)->GetFinishButton()->IsEnabled()) << "one node is no path yet";
    DrawStraight(tool, {VECTOR2(1.0f, 5.0f)});
    EXPECT_EQ(tool->GetLeaderPath()->GetNodeCount(), 2);
    ExpectAt(row[2], 1.0f, 5.0f);
    ExpectAt(row[1], 1.0f, 3.0f);
    ExpectAt(row[0], 1.0f, 1.0f);

    Click(PanelOf(tool)->GetFinishButton());  // now "Accept Path"
    Pump();
    EXPECT_NE(ActiveToolId(), 830);
    ExpectAt(row[0], 1.0f, 1.0f);
    const std::string after = Bytes();
    // The clicks that drew the path and the accepted result are one undo step.
    ASSERT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 1);
    // Byte for byte, again and again.
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_EQ(Bytes(), before) << round;
        Command(cdz::kCmdRedo);
        EXPECT_EQ(Bytes(), after) << round;
    }
}

// At a new subset, first two of the file and then all three (the third joins the subset
// for the path): each Undo gives back the drill of before its step and each Redo the drill
// of after it, byte for byte.
TEST_F(FollowLeaderTool, AtANewSubsetEachStepUndoesAndRedoesExactly) {
    auto row = AddRow(3);
    Sets()->SetCurrentSetAndCount(2, 4);
    Command(cdz::kCmdInsertSubset);
    std::vector<std::string> drills = {Bytes()};
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    const std::vector<std::vector<std::shared_ptr<Performer>>> files = {{row[0], row[1]}, row};
    for (const auto& file : files) {
        Select(file);
        Sets()->SetCurrentSetAndSubset(2, 1, 0);
        Command(cdz::kToolFollowLeader);
        ToolFollowLeader* tool = Active<ToolFollowLeader>();
        ASSERT_NE(tool, nullptr);
        DrawStraight(tool, {VECTOR2(2.3f, 9.7f), VECTOR2(6.1f, 8.3f)});
        Click(PanelOf(tool)->GetFinishButton());
        Pump();
        drills.push_back(Bytes());
        ASSERT_NE(drills.back(), drills[drills.size() - 2]);
    }
    ASSERT_TRUE(row[2]->HasSubset(2, 1));
    ASSERT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 2);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = drills.size() - 1; i > 0; --i) {
            Undo();
            EXPECT_EQ(Bytes(), drills[i - 1]) << round << " undo to " << i - 1;
        }
        for (size_t i = 1; i < drills.size(); ++i) {
            Command(cdz::kCmdRedo);
            EXPECT_EQ(Bytes(), drills[i]) << round << " redo to " << i;
        }
    }
}

// After finishing, a node of the head's path is dragged on the field and the file follows.
TEST_F(FollowLeaderTool, DraggingANodeOfThePathReshapesTheTrack) {
    auto row = AddRow(3);
    Select(row);
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    DrawStraight(tool, {VECTOR2(1.0f, 3.0f), VECTOR2(1.0f, 6.0f)});
    ExpectAt(row[1], 1.0f, 4.0f);
    Press(1.0f, 3.0f);
    DragTo(2.0f, 3.0f);
    DragTo(3.0f, 3.0f);
    Release(3.0f, 3.0f);
    const VECTOR3* node = tool->GetLeaderPath()->GetNodePosition(1);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR((*node)[0], 3.0f, 0.05f);
    ExpectAt(row[2], 1.0f, 6.0f);
    EXPECT_GT(row[1]->GetPositionAt(2, 0)[0], 1.5f) << "the middle performer now turns along the new corner";
}

TEST_F(FollowLeaderTool, ReversingMakesTheFirstSelectedTheHead) {
    auto row = AddRow(3);
    Select(row);
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    Click(PanelOf(tool)->FindWindow(ToolFTLPanel::ID_REVERSE));
    const VECTOR3* first = tool->GetLeaderPath()->GetNodePosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VECTOR2(*first), VECTOR2(-3.0f, 0.0f));
    DrawStraight(tool, {VECTOR2(-3.0f, 5.0f)});
    ExpectAt(row[0], -3.0f, 5.0f);
    ExpectAt(row[2], -3.0f, 1.0f);
}

TEST_F(FollowLeaderTool, CancellingOrSwitchingAwayLeavesTheDrillUnchanged) {
    auto row = AddRow(2);
    Select(row);
    const std::string before = Bytes();
    ToolFollowLeader* tool = Open(3, 0);
    ASSERT_NE(tool, nullptr);
    DrawStraight(tool, {VECTOR2(2.0f, 2.0f), VECTOR2(4.0f, 6.0f)});
    EXPECT_NE(Bytes(), before);
    Click(PanelOf(tool)->FindWindow(ToolFTLPanel::ID_CANCEL));
    Pump();
    EXPECT_NE(ActiveToolId(), 830);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Sets()->GetCurrentSet(), 3) << "the user stays at the set";
}

TEST_F(FollowLeaderTool, TheCommandNeedsASelectionAndAnEarlierPicture) {
    auto row = AddRow(2);
    EXPECT_EQ(Open(2, 0), nullptr);
    Select(row);
    EXPECT_EQ(Open(1, 0), nullptr);
}

}  // namespace cdz::test
