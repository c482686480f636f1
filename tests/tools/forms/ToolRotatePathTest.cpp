/*
 * Checks the tool that turns the selected performers about their common centre on the way into the
 * current picture. Opening it already places a preview in the current set, which a typed angle or
 * a drag of the handle updates; performing turns the preview into rotating moves, and closing
 * takes it back. The byte comparisons therefore start from a copy taken before the tool opens, so
 * that the preview counts as something to be undone too.
 */
#include "PathToolsFixture.h"
#include "foundation/Ids.h"

#include "motion/MORotate.h"
#include "motion/MotionControl.h"
#include "performers/PerformerSetData.h"
#include "tools/forms/ToolRPPanel.h"
#include "tools/forms/ToolRotatePath.h"
#include "widgets/myPropertiesButton.h"

#include <cmath>

namespace cdz::test {

class RotatePathTool : public PathToolsTest {
protected:
    // Returns null when the tool refuses to open. That is an expected outcome in one test, so no
    // tool id is checked here and the callers decide what null means.
    ToolRotatePath* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kToolRotatePath);
        return Active<ToolRotatePath>();
    }
    // The tool is dereferenced, so it must be asserted non-null first.
    static ToolRPPanel* PanelOf(ToolRotatePath* tool) { return dynamic_cast<ToolRPPanel*>(tool->GetPanel()); }
    // Turned positions come from floating-point trigonometry and are compared within a tolerance;
    // the third coordinate is not compared.
    static void ExpectNear(const VECTOR3& a, const VECTOR3& b) {
        EXPECT_NEAR(a[0], b[0], 1e-3);
        EXPECT_NEAR(a[1], b[1], 1e-3);
    }
};

// Set 1's pictures (-3,0) and (1,0) turn about their centre (-1,0).
TEST_F(RotatePathTool, ATypedAngleTurnsThePicturesAndPerformingInstallsRotatingMoves) {
    auto row = AddRow(3);
    Select({row[0], row[2]});
    const std::string before = Bytes();
    ToolRotatePath* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    ToolRPPanel* panel = PanelOf(tool);
    ASSERT_NE(panel, nullptr);
    // At angle 0 the pictures are the starting points.
    ExpectNear(row[0]->GetPositionAt(2, 0), VECTOR3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(tool->GetRotateWidget().GetCentre(), VECTOR2(-1.0f, 0.0f));

    Type(panel->GetAngleSpin(), "90");
    EXPECT_EQ(panel->GetAngleSpin()->GetValue(), 90);
    ExpectNear(row[0]->GetPositionAt(2, 0), VECTOR3(-1.0f, -2.0f, 0.0f));
    ExpectNear(row[2]->GetPositionAt(2, 0), VECTOR3(-1.0f, 2.0f, 0.0f));
    // Typed angles count from the starting points and do not add up: 360 after 90 gives (-3,0)
    // again, where a sum of 450 would leave the performer at (-1,-2).
    Type(panel->GetAngleSpin(), "360");
    ExpectNear(row[0]->GetPositionAt(2, 0), VECTOR3(-3.0f, 0.0f, 0.0f));
    Type(panel->GetAngleSpin(), "5000");
    EXPECT_EQ(panel->GetAngleSpin()->GetValue(), 1080) << "clamped to the spin's range";
    Type(panel->GetAngleSpin(), "-90");

    Click(panel->GetPerformButton());
    Pump();
    EXPECT_NE(ActiveToolId(), 831);
    for (const auto& performer : {row[0], row[2]}) {
        // The move that leads into picture 2 belongs to set 1, so it is looked up there although
        // the tool was opened at set 2.
        auto move = std::dynamic_pointer_cast<MORotate>(performer->GetSetData(1)->GetMotionControl()->GetMOForSubset(0));
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->GetAngle(), -90.0f);
        EXPECT_GT(move->GetCounts(), 0);
    }
    // The arm (-2,0) turned by -90 becomes (0,2), which added to the centre (-1,0) gives (-1,2).
    ExpectNear(row[0]->GetPositionAt(2, 0), VECTOR3(-1.0f, 2.0f, 0.0f));
    EXPECT_EQ(row[1]->GetPositionAt(2, 0), VECTOR3(-1.0f, 4.0f, 0.0f)) << "not selected";
    Undo();
    EXPECT_EQ(Bytes(), before);
}

// An angle whose turn lands off the grid: one Undo gives back the drill as it was before the
// tool opened, one Redo the drill as it was performed, byte for byte, again and again.
TEST_F(RotatePathTool, UndoAndRedoGiveBackTheDrillByteForByte) {
    auto row = AddRow(3);
    Select({row[0], row[2]});
    const std::string before = Bytes();
    ToolRotatePath* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    Type(PanelOf(tool)->GetAngleSpin(), "-37");
    Click(PanelOf(tool)->GetPerformButton());
    Pump();
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    // The second round starts from a drill that was itself redone, so a rounding error that builds
    // up with each pass would show.
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_EQ(Bytes(), before) << round;
        Command(cdz::kCmdRedo);
        EXPECT_EQ(Bytes(), after) << round;
    }
}

TEST_F(RotatePathTool, ClosingWithoutPerformingTakesThePreviewBack) {
    auto row = AddRow(2);
    Select(row);
    const std::string before = Bytes();
    ToolRotatePath* tool = Open(3, 0);
    ASSERT_NE(tool, nullptr);
    Type(PanelOf(tool)->GetAngleSpin(), "45");
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Sets()->GetCurrentSet(), 3) << "the user stays at the set";
}

TEST_F(RotatePathTool, OpensOnlyWithASelectionAfterTheFirstPicture) {
    auto row = AddRow(2);
    EXPECT_EQ(Open(2, 0), nullptr) << "no selection";
    Select(row);
    EXPECT_EQ(Open(1, 0), nullptr) << "nothing leads into the first picture";
    EXPECT_NE(Open(2, 0), nullptr);
}

// Turning the handle a quarter turn counter-clockwise gives what typing 90 gives.
TEST_F(RotatePathTool, DraggingTheHandleTurnsThePictures) {
    auto row = AddRow(3);
    Select({row[0], row[2]});
    ToolRotatePath* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    const VECTOR2 centre = tool->GetRotateWidget().GetCentre();
    const VECTOR2 handle = tool->GetRotateWidget().GetHandle();
    // A quarter turn counter-clockwise takes (x, y) to (-y, x): an arm of (0, 3) ends at (-3, 0)
    // from the centre.
    const VECTOR2 arm = handle - centre;
    Press(handle[0], handle[1]);
    ASSERT_EQ(ToolSingleton::Instance()->GetPickedNames().size(), 2u);
    // A quarter turn counter-clockwise of the handle.
    DragTo(centre[0] - arm[1], centre[1] + arm[0]);
    Release(centre[0] - arm[1], centre[1] + arm[0]);
    EXPECT_NEAR(tool->GetRotateWidget().GetAngle(), 90.0, 0.5);
    // The spin holds whole degrees and cuts the fraction off, so a widget angle of 89.7 shows as
    // 89.
    EXPECT_EQ(PanelOf(tool)->GetAngleSpin()->GetValue(), static_cast<int>(tool->GetRotateWidget().GetAngle()));
    // The mouse moves in whole pixels, so the angle may be off by up to half a degree; on an arm
    // of 2 that shifts a performer by about 0.017, within the 0.05 allowed.
    EXPECT_NEAR(row[0]->GetPositionAt(2, 0)[0], -1.0f, 0.05f);
    EXPECT_NEAR(row[0]->GetPositionAt(2, 0)[1], -2.0f, 0.05f);
}

TEST_F(RotatePathTool, APerformerAtTheCentreStaysThere) {
    auto row = AddRow(3);
    Select(row);  // the middle one stands at the centre of the three
    ToolRotatePath* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    Type(PanelOf(tool)->GetAngleSpin(), "135");
    // Its arm has length zero, so no angle may move it or turn its position into an invalid
    // number.
    ExpectNear(row[1]->GetPositionAt(2, 0), VECTOR3(-1.0f, 0.0f, 0.0f));
}

}  // namespace cdz::test
