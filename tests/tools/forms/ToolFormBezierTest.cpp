#include "FormToolFrame.h"
#include "forms/FormBezier.h"
#include "motion/Bezier.h"
#include "tools/forms/ToolBezPanel.h"
#include "tools/forms/ToolFormBezier.h"
#include "widgets/myPropertiesButton.h"
#include "foundation/Ids.h"

#include <wx/combobox.h>

using cdz::test::FormToolFrame;

using CurveTool = FormToolFrame;

TEST_F(CurveTool, ClickedPointsMakeASmoothCurveOfTenDotsAfterFinishing) {
    Command(cdz::kToolFormBezier);
    ToolFormBezier* tool = ActiveTool<ToolFormBezier>();
    ASSERT_NE(tool, nullptr);
    ToolBezPanel* panel = ActivePanel<ToolBezPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_TRUE(ToolSingleton::Instance()->IsToolEditingCanvas());
    EXPECT_EQ(panel->GetPlacingButton()->GetLabel(), "Finish Setting Points");

    const VECTOR2 points[] = {VECTOR2(-3, 0), VECTOR2(-1, 2), VECTOR2(1, -2), VECTOR2(3, 0)};
    Click(points[0][0], points[0][1]);
    EXPECT_FALSE(panel->GetPlacingButton()->IsEnabled()) << "finishing waits for the second point";
    for (int i = 1; i < 4; ++i) {
        Click(points[i][0], points[i][1]);
    }
    EXPECT_TRUE(panel->GetPlacingButton()->IsEnabled());
    Push(panel->GetPlacingButton());

    ASSERT_EQ(Forms().size(), 1u);
    auto curve = std::dynamic_pointer_cast<FormBezier>(Forms()[0]);
    ASSERT_NE(curve, nullptr);
    const Bezier& bezier = *curve->GetBezier();
    ASSERT_EQ(bezier.GetNodeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR((*bezier.GetNodePosition(i))[0], points[i][0], 0.05f) << i;
        EXPECT_NEAR((*bezier.GetNodePosition(i))[1], points[i][1], 0.05f) << i;
        if (i < 3) {
            EXPECT_EQ(bezier.GetSegmentType(i), 3) << i;
        }
    }
    EXPECT_EQ(curve->GetDotCount(), 10);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_FALSE(ToolSingleton::Instance()->IsToolEditingCanvas());
    EXPECT_EQ(panel->GetPlacingButton()->GetLabel(), "Create New Form");
    EXPECT_EQ(panel->GetSegmentCombo()->GetCount(), 3u);
    EXPECT_EQ(panel->GetDotsSpin()->GetValue(), 10);

    ASSERT_EQ(UndoCount(), 1) << "one step from the first click";
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

TEST_F(CurveTool, SegmentEditsKeepTheLockedMeasureAndUndoOneByOne) {
    Command(cdz::kToolFormBezier);
    for (VECTOR2 p : {VECTOR2(-3, 0), VECTOR2(-1, 2), VECTOR2(1, -2), VECTOR2(3, 0)}) {
        Click(p[0], p[1]);
    }
    ToolBezPanel* panel = ActivePanel<ToolBezPanel>();
    Push(panel->GetPlacingButton());
    auto curve = std::dynamic_pointer_cast<FormBezier>(Forms().at(0));
    const auto seated = SeatPerformers(*curve, 3);
    panel->UpdateToolDisplay();
    const std::string drawn = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    // Seating the performers locked the dot count; a typed count still gives that count.
    Type(panel->GetDotsSpin(), "20");
    EXPECT_EQ(curve->GetDotCount(), 20);
    const float interval = curve->GetInterval();
    Push(panel->FindWindow(ToolBezPanel::kSetToAllId));  // set to all segments
    EXPECT_FLOAT_EQ(curve->GetInterval(), interval);
    // Segment "2" chosen: its end node, the third, goes.
    panel->GetSegmentCombo()->SetSelection(1);
    wxCommandEvent choose(wxEVT_COMBOBOX, ToolBezPanel::kSegmentComboId);
    choose.SetInt(1);
    choose.SetEventObject(panel->GetSegmentCombo());
    panel->GetSegmentCombo()->GetEventHandler()->ProcessEvent(choose);
    Push(panel->FindWindow(ToolBezPanel::kDeleteSegmentId));
    ASSERT_EQ(curve->GetBezier()->GetNodeCount(), 3);
    EXPECT_NEAR((*curve->GetBezier()->GetNodePosition(2))[0], 3.0f, 0.05f);
    ExpectOnTheirDots(*curve);
    Type(panel->GetIntervalSpin(), "-1");
    EXPECT_FLOAT_EQ(curve->GetInterval(), 1.0f);
    ExpectOnTheirDots(*curve);

    UndoDownTo(steps);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
}

// Finishing after no click leaves nothing; after one click the one-point curve goes again.
TEST_F(CurveTool, APlacementOfFewerThanTwoPointsLeavesNoCurve) {
    Command(cdz::kToolFormBezier);
    ToolFormBezier* tool = ActiveTool<ToolFormBezier>();
    tool->FinishSettingPoints();
    EXPECT_TRUE(Forms().empty());
    Command(cdz::kToolFormBezier);
    Click(0, 0);
    EXPECT_EQ(Forms().size(), 1u);
    Command(cdz::kToolFormBezier);  // the command again finishes the one-point curve first
    EXPECT_TRUE(Forms().empty());
    EXPECT_TRUE(ActiveTool<ToolFormBezier>()->IsPlacing());
    Click(0, 0);
    Click(2, 0);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    EXPECT_TRUE(Forms().empty()) << "switching tools while placing drops the curve";
}

// Drawn while performers are selected, the finished curve takes them, as a line or an arc
// does; the curve and their move onto it are one undo step from the first click to the
// finish, and its redo gives the drill of after.
TEST_F(CurveTool, AFinishedCurveTakesTheSelectedPerformers) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    std::vector<std::shared_ptr<Performer>> chosen;
    for (int i = 0; i < 3; ++i) {
        chosen.push_back(list->AddNewPerformer(-10.0f + i, -10.0f, PerformerModels::kMaleModelName));
        list->SelectPerformer(chosen.back()->GetName(), i == 0);
    }
    const std::string before = cdz::test::DrillFileBytes();
    Command(cdz::kToolFormBezier);
    for (VECTOR2 p : {VECTOR2(-3, 0), VECTOR2(0, 3), VECTOR2(3, 0)}) {
        Click(p[0], p[1]);
    }
    ASSERT_EQ(list->GetSelection(true)->GetCount(), 3) << "placing points leaves the selection alone";
    Push(ActivePanel<ToolBezPanel>()->GetPlacingButton());
    ASSERT_EQ(Forms().size(), 1u);
    Form& curve = *Forms()[0];
    int seated = 0;
    for (const std::unique_ptr<Dot>& dot : curve.GetDotList()) {
        seated += dot->GetPerformer() ? 1 : 0;
    }
    EXPECT_EQ(seated, 3);
    ExpectOnTheirDots(curve);
    for (const auto& performer : chosen) {
        EXPECT_GT(performer->GetPositionAt(1, 0)[1], -5.0f) << performer->GetName() << " stayed where it was";
    }
    const std::string after = cdz::test::DrillFileBytes();
    ASSERT_EQ(UndoCount(), 1) << "the curve with the performers' move onto it";
    Command(cdz::kCmdUndo);
    EXPECT_TRUE(Forms().empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chosen[i]->GetPositionAt(1, 0), VECTOR3(-10.0f + i, -10.0f, 0.0f)) << i;
    }
    EXPECT_EQ(cdz::test::DrillFileBytes(), before);
    Command(cdz::kCmdRedo);
    EXPECT_EQ(cdz::test::DrillFileBytes(), after);
}

// A curve dropped before it is finished (after one point or more) takes its creation with it:
// the drill and the undo list are as before its first point, and the step before it is still
// the one an undo takes back.
enum class Drop { kCommandAgain, kOtherTool, kDeleteForm };
struct CurveDrop {
    const char* name;
    int points;
    Drop drop;
};

class CurveToolDrop : public FormToolFrame, public ::testing::WithParamInterface<CurveDrop> {};

TEST_P(CurveToolDrop, LeavesTheDrillAndTheUndoListAsBeforeItsFirstPoint) {
    PerformerListSingleton::GetInstance()->AddNewPerformer(-6.0f, -8.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    const int sets = DrillSetListSingleton::GetInstance()->GetNumberOfSets();
    ASSERT_EQ(UndoCount(), 1);
    const std::string before = cdz::test::DrillFileBytes();
    Command(cdz::kToolFormBezier);
    for (int i = 0; i < GetParam().points; ++i) {
        Click(-3.0f + 2.0f * i, float(i % 2));
    }
    ASSERT_EQ(Forms().size(), 1u);
    switch (GetParam().drop) {
        case Drop::kCommandAgain:
            Command(cdz::kToolFormBezier);
            break;
        case Drop::kOtherTool:
            ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
            break;
        case Drop::kDeleteForm:
            Push(ActivePanel<ToolBezPanel>()->FindWindow(ToolBezPanel::kDeleteFormId));
            break;
    }

    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), 1) << "the curve's creation went with it";
    EXPECT_FALSE(UndoSingleton::Instance()->CanRedo());
    EXPECT_EQ(cdz::test::DrillFileBytes(), before);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), sets - 1) << "the undo takes the added set back";
}

INSTANTIATE_TEST_SUITE_P(Ways, CurveToolDrop,
                         ::testing::Values(CurveDrop{"CommandAgainAfterOnePoint", 1, Drop::kCommandAgain},
                                           CurveDrop{"AnotherToolAfterOnePoint", 1, Drop::kOtherTool},
                                           CurveDrop{"AnotherToolAfterThreePoints", 3, Drop::kOtherTool},
                                           CurveDrop{"DeleteFormAfterThreePoints", 3, Drop::kDeleteForm}),
                         [](const ::testing::TestParamInfo<CurveDrop>& info) { return std::string(info.param.name); });

// Undo while a curve is being placed takes that curve back whole (its panel edits with it), as
// a drop does, and placing starts afresh: the tool never goes on adding points to a curve that
// is out of the drill.
TEST_F(CurveTool, UndoWhilePlacingTakesTheCurveBackAndPlacingStartsAfresh) {
    Command(cdz::kToolFormBezier);
    for (VECTOR2 p : {VECTOR2(-3, 0), VECTOR2(-1, 2), VECTOR2(1, -2)}) {
        Click(p[0], p[1]);
    }
    Type(ActivePanel<ToolBezPanel>()->GetDotsSpin(), "5");  // a panel edit is part of the drawing
    ASSERT_EQ(Forms().at(0)->GetDotCount(), 5);
    Command(cdz::kCmdUndo);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
    ToolFormBezier* tool = ActiveTool<ToolFormBezier>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    Command(cdz::kCmdRedo);
    EXPECT_TRUE(Forms().empty()) << "nothing to redo";

    Click(2, 2);
    Click(4, 2);
    ASSERT_EQ(Forms().size(), 1u);
    Push(ActivePanel<ToolBezPanel>()->GetPlacingButton());
    ASSERT_EQ(Forms().size(), 1u);
    auto curve = std::dynamic_pointer_cast<FormBezier>(Forms()[0]);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetBezier()->GetNodeCount(), 2) << "only the points clicked after the undo";
    EXPECT_NEAR((*curve->GetBezier()->GetNodePosition(0))[0], 2.0f, 0.05f);
    EXPECT_EQ(UndoCount(), 1);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

// An edit made elsewhere while a curve is being placed (the selected performer flipped from
// another window) stays a step of its own; the curve, with that performer's move onto it, is
// one step on top of it.
TEST_F(CurveTool, AnEditMadeElsewhereWhilePlacingStaysAStepOfItsOwn) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    std::shared_ptr<Performer> chosen = list->AddNewPerformer(-10.0f, -10.0f, PerformerModels::kMaleModelName);
    list->SelectPerformer(chosen->GetName(), true);
    const std::string before = cdz::test::DrillFileBytes();
    const VECTOR3 start = chosen->GetPositionAt(1, 0);

    Command(cdz::kToolFormBezier);
    Click(-3, 0);
    Click(0, 3);
    list->FlipSelection(0);
    const VECTOR3 flipped = chosen->GetPositionAt(1, 0);
    ASSERT_NE(flipped, start);
    Click(3, 0);
    Push(ActivePanel<ToolBezPanel>()->GetPlacingButton());
    ASSERT_EQ(Forms().size(), 1u);
    ASSERT_NE(chosen->GetPositionAt(1, 0), flipped) << "the finished curve takes the selected performer";
    const std::string after = cdz::test::DrillFileBytes();
    ASSERT_EQ(UndoCount(), 2) << "the flip and the curve";

    Command(cdz::kCmdUndo);
    EXPECT_TRUE(Forms().empty()) << "the first undo takes the curve back";
    EXPECT_EQ(chosen->GetPositionAt(1, 0), flipped);
    Command(cdz::kCmdUndo);
    EXPECT_EQ(chosen->GetPositionAt(1, 0), start);
    EXPECT_EQ(cdz::test::DrillFileBytes(), before);
    Command(cdz::kCmdRedo);
    Command(cdz::kCmdRedo);
    EXPECT_EQ(cdz::test::DrillFileBytes(), after);
}

// Adding a set takes the forms out of edit mode, which ends the placing. The added set's step
// holds the set as it was, curve and all, so the curve's removal is recorded after it: every
// undo then finds the drill it expects, down to the drill of before, and the redos come back.
TEST_F(CurveTool, AddingASetWhilePlacingDropsTheCurveWithAHistoryThatUndoesWhole) {
    Command(cdz::kToolFormBezier);
    Click(-3, 0);
    Click(0, 3);
    Command(cdz::kCmdAddSet);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    ASSERT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_FALSE(ActiveTool<ToolFormBezier>()->IsPlacing());
    for (int set = 1; set <= 2; ++set) {
        EXPECT_TRUE(sets->GetDrillSetAt(set)->GetSubset(0)->GetForms().empty()) << set;
    }
    const std::string after = cdz::test::DrillFileBytes();
    UndoDownTo(0);
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
    while (UndoSingleton::Instance()->CanRedo()) {
        Command(cdz::kCmdRedo);
    }
    EXPECT_EQ(cdz::test::DrillFileBytes(), after);
}
