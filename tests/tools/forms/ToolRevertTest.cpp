/*
 * Drives the revert tool through its panel and checks the positions it writes as well as the bytes
 * of the drill file. A test adds performers and opens the tool at a chosen set; the panel then
 * holds a target picture that Previous and Next move, and the perform button copies it to the
 * selected performers. Where the edit is performed, the bytes are taken just before the click, so
 * one Undo has to bring back exactly that state.
 */
#include "PathToolsFixture.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include "tools/forms/ToolRPanel.h"
#include "tools/forms/ToolRevert.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

namespace cdz::test {

class RevertTool : public PathToolsTest {
protected:
    // The set is made current before the command, because the panel's target starts from it. A
    // null result means another tool or panel came up, so callers assert on it before use. The id
    // is only expected here, since gtest's ASSERT macros cannot stand in a function that returns a
    // value.
    ToolRPanel* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kCmdRevertPerformer);
        EXPECT_EQ(ActiveToolId(), 822);
        auto* tool = Active<ToolRevert>();
        return tool != nullptr ? dynamic_cast<ToolRPanel*>(tool->GetPanel()) : nullptr;
    }
};

TEST_F(RevertTool, StepThroughHoldsTheTargetPictureToTheCurrentSetAsOneUndoStep) {
    auto row = AddRow(3);
    Select({row[0], row[2]});
    ToolRPanel* panel = Open(3, 0);
    ASSERT_NE(panel, nullptr);
    // Opened at set 3, the target starts one picture back at 2, and one Previous makes it 1.
    EXPECT_EQ(panel->GetRevertSet(), 2);
    Click(panel->FindWindow(ToolRPanel::ID_PREVIOUS));
    EXPECT_EQ(panel->GetRevertSet(), 1);
    EXPECT_EQ(panel->GetTargetText()->GetLabel(), "Set " + Sets()->GetSetSubsetLabel(1, 0));
    EXPECT_TRUE(panel->GetPerformButton()->IsEnabled());
    const std::string before = Bytes();
    Click(panel->GetPerformButton());
    Pump();
    EXPECT_NE(ActiveToolId(), 822) << "the tool closes itself after the revert";
    for (const auto& performer : {row[0], row[2]}) {
        EXPECT_EQ(performer->GetPositionAt(3, 0), performer->GetPositionAt(1, 0));
        EXPECT_EQ(performer->GetPositionAt(2, 0), performer->GetPositionAt(1, 0)) << "stepped through set 2";
    }
    EXPECT_EQ(row[1]->GetPositionAt(3, 0), VECTOR3(-1.0f, 8.0f, 0.0f)) << "not selected";
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(RevertTool, SkipOverChangesOnlyTheCurrentSubset) {
    auto row = AddRow(2);
    Select({row[1]});
    ToolRPanel* panel = Open(3, 0);
    ASSERT_NE(panel, nullptr);
    Click(panel->FindWindow(ToolRPanel::ID_PREVIOUS));
    Choose(panel->GetSkipOverRadio());
    const std::string before = Bytes();
    Click(panel->GetPerformButton());
    Pump();
    // Picture 1 lies at y = 0 and picture 2 at y = 4: set 3 takes the position of picture 1 while
    // set 2, between them, keeps its own.
    EXPECT_EQ(row[1]->GetPositionAt(3, 0), VECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(row[1]->GetPositionAt(2, 0), VECTOR3(0.0f, 4.0f, 0.0f));
    Undo();
    EXPECT_EQ(Bytes(), before);
}

// The button is off without a selection and while the target is the current
// subset; stepping the target past the current subset turns it on again.
TEST_F(RevertTool, PerformIsOfferedOnlyForASelectionAndAnotherSubset) {
    auto row = AddRow(2);
    ToolRPanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetRevertSet(), 1) << "no subset before the first";
    EXPECT_FALSE(panel->GetPerformButton()->IsEnabled());
    Select(row);
    panel->UpdateToolDisplay();
    EXPECT_FALSE(panel->GetPerformButton()->IsEnabled()) << "target is the current subset";
    Click(panel->FindWindow(ToolRPanel::ID_NEXT));
    EXPECT_EQ(panel->GetRevertSet(), 2);
    EXPECT_TRUE(panel->GetPerformButton()->IsEnabled()) << "a later picture may be the target";
    // The target stands at 2, so the first click brings it to 3 and the other two must leave it
    // there.
    for (int i = 0; i < 3; ++i) {
        Click(panel->FindWindow(ToolRPanel::ID_NEXT));
    }
    EXPECT_EQ(panel->GetRevertSet(), 3) << "the last subset keeps the target";
}

TEST_F(RevertTool, ClosingWithoutPerformingLeavesTheDrillAsItWas) {
    auto row = AddRow(2);
    Select(row);
    const std::string before = Bytes();
    ASSERT_NE(Open(2, 0), nullptr);
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace cdz::test
