#include "FormToolFrame.h"
#include "forms/FormLine.h"
#include "tools/forms/ToolFLPanel.h"
#include "tools/forms/ToolFormLine.h"
#include "foundation/Ids.h"
#include "widgets/wxSkinButton.h"

#include <algorithm>
#include <cmath>
#include <string>

using cdz::test::FormToolFrame;

using LineTool = FormToolFrame;

TEST_F(LineTool, APressAndDragDrawsALineThatOneUndoTakesAway) {
    Command(cdz::kToolFormLine);
    ToolFormLine* tool = ActiveTool<ToolFormLine>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeForms);

    Stroke(VECTOR2(0, 0), VECTOR2(3, 0));
    ASSERT_EQ(Forms().size(), 1u);
    auto line = std::dynamic_pointer_cast<FormLine>(Forms()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "Form 0 Set 1 Subset 0");
    EXPECT_NEAR(line->GetEndPoint(0)[0], 0.0f, 0.05f);
    EXPECT_NEAR(line->GetEndPoint(1)[0], 3.0f, 0.05f);
    EXPECT_NEAR(line->GetEndPoint(1)[1], 0.0f, 0.05f);
    // The interval stays at 3 paces and the dots follow the length.
    EXPECT_FLOAT_EQ(line->GetInterval(), 3.0f);
    EXPECT_EQ(line->GetDotCount(), int(line->GetLength() / (3.0f * Form::kStepSize) + 1));
    EXPECT_EQ(tool->GetCurrentForm(), line);
    EXPECT_FALSE(tool->IsPlacing());

    ToolFLPanel* panel = ActivePanel<ToolFLPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetDotsSpin()->GetValue(), line->GetDotCount());
    EXPECT_EQ(Shown(panel->GetIntervalSpin()), "3.00");
    EXPECT_NEAR(panel->GetLengthSpin()->GetValue(), 10.0f * line->GetLength(), 1e-3f);

    // A second press without "Create New Form" makes no second line.
    Click(-3, -3);
    EXPECT_EQ(Forms().size(), 1u);

    // The paste of the new line and its drag are one gesture: one undo takes the line away.
    ASSERT_EQ(UndoCount(), 1);
    UndoDownTo(0);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

// Out-of-range text is clamped by the control, and the panel then shows what the line took.
TEST_F(LineTool, TypedValuesAreClampedAndThePanelShowsTheValueInForce) {
    Command(cdz::kToolFormLine);
    Stroke(VECTOR2(-1.5f, 0), VECTOR2(1.5f, 0));
    auto line = std::dynamic_pointer_cast<FormLine>(Forms().at(0));
    ToolFLPanel* panel = ActivePanel<ToolFLPanel>();
    ASSERT_NE(panel, nullptr);
    const std::string drawn = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    Type(panel->GetDotsSpin(), "-4");
    EXPECT_EQ(line->GetDotCount(), 1) << "no line has fewer than one dot";
    EXPECT_EQ(Shown(panel->GetDotsSpin()), "1");
    Type(panel->GetDotsSpin(), "2000");
    EXPECT_EQ(line->GetDotCount(), 1000);
    EXPECT_EQ(Shown(panel->GetDotsSpin()), "1000");
    Type(panel->GetIntervalSpin(), "0.25");
    EXPECT_FLOAT_EQ(line->GetInterval(), 1.0f);
    EXPECT_EQ(Shown(panel->GetIntervalSpin()), "1.00");
    EXPECT_EQ(line->GetDotCount(), int(line->GetLength() / Form::kStepSize + 1));
    Type(panel->GetLengthSpin(), "abc");
    EXPECT_NEAR(line->GetLength(), 3.0f, 0.1f) << "text that is no number changes nothing";
    Type(panel->GetLengthSpin(), "45");
    EXPECT_NEAR(line->GetLength(), 4.5f, 1e-4f);
    EXPECT_EQ(Shown(panel->GetLengthSpin()), "45.00");

    EXPECT_EQ(UndoCount(), steps + 4);
    UndoDownTo(steps);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
}

TEST_F(LineTool, PerformersOnTheLineFollowItsDotsAndUndoPutsThemBack) {
    Command(cdz::kToolFormLine);
    Stroke(VECTOR2(0, 0), VECTOR2(3, 0));
    auto line = std::dynamic_pointer_cast<FormLine>(Forms().at(0));
    const auto seated = SeatPerformers(*line, 4);
    ASSERT_EQ(line->GetPerformerCount(), 4);
    ToolFLPanel* panel = ActivePanel<ToolFLPanel>();
    panel->UpdateToolDisplay();
    const std::string seatedBytes = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    Type(panel->GetLengthSpin(), "60");
    ExpectOnTheirDots(*line);
    Push(panel->FindWindow(ToolFLPanel::kFlipHorizontalId));
    ExpectOnTheirDots(*line);
    Push(panel->FindWindow(ToolFLPanel::kReverseAllId));
    ExpectOnTheirDots(*line);
    // Fewer dots than performers: every performer keeps a dot, and the panel shows the count in force.
    Type(panel->GetDotsSpin(), "2");
    EXPECT_EQ(line->GetDotCount(), 4);
    EXPECT_EQ(line->GetPerformerCount(), 4);
    EXPECT_EQ(Shown(panel->GetDotsSpin()), "4");
    ExpectOnTheirDots(*line);
    for (const auto& performer : seated) {
        const VECTOR3 at = performer->GetPositionAt(1, 0);
        EXPECT_TRUE(std::isfinite(at[0]) && std::isfinite(at[1])) << performer->GetName();
    }

    UndoDownTo(steps);
    EXPECT_EQ(line->GetPerformerCount(), 4);
    EXPECT_EQ(cdz::test::DrillFileBytes(), seatedBytes);
}

TEST_F(LineTool, TheLengthLockHoldsAllThreeMeasures) {
    Command(cdz::kToolFormLine);
    Stroke(VECTOR2(0, 0), VECTOR2(3, 0));
    auto line = std::dynamic_pointer_cast<FormLine>(Forms().at(0));
    ToolFLPanel* panel = ActivePanel<ToolFLPanel>();
    const int steps = UndoCount();

    Toggle(panel->GetLock(Form::LOCK_LENGTH));
    EXPECT_TRUE(line->GetLock() && line->GetIntervalLock() && line->GetLengthLock());
    EXPECT_TRUE(panel->GetLock(Form::LOCK_COUNT)->GetValue());
    // A dot-count click while the length is locked is refused, and the box shows it.
    Toggle(panel->GetLock(Form::LOCK_COUNT));
    EXPECT_TRUE(line->GetLock());
    EXPECT_TRUE(panel->GetLock(Form::LOCK_COUNT)->GetValue());
    // With all three locked the interval sets the length.
    Type(panel->GetIntervalSpin(), "2");
    EXPECT_NEAR(line->GetLength() * 10.0f, 2.0f * 1.875f * (line->GetDotCount() - 1), 1e-3f);
    Toggle(panel->GetLock(Form::LOCK_LENGTH));
    EXPECT_FALSE(line->GetLock());
    EXPECT_TRUE(line->GetIntervalLock());
    EXPECT_FALSE(line->GetLengthLock());
    EXPECT_EQ(UndoCount(), steps + 3);
}

// A click on a line in form mode opens the line tool on it; dragging its end handle
// afterwards is one undo step.
TEST_F(LineTool, ClickingALineOpensItsToolAndItsEndHandleDragsIt) {
    Command(cdz::kToolFormLine);
    Stroke(VECTOR2(0, 0), VECTOR2(3, 0));
    auto line = std::dynamic_pointer_cast<FormLine>(Forms().at(0));
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    DrillSetListSingleton::GetInstance()->DeselectAllFormsExcept("");
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModeForms);
    _canvas->display();
    const std::string drawn = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    Click(1.5f, 0);
    ToolFormLine* tool = ActiveTool<ToolFormLine>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetCurrentForm(), line);
    EXPECT_TRUE(ActivePanel<ToolFLPanel>()->GetDotsSpin()->IsEnabled());

    _canvas->display();
    Stroke(VECTOR2(line->GetEndPoint(1)[0], line->GetEndPoint(1)[1]), VECTOR2(3, 2));
    EXPECT_NEAR(line->GetEndPoint(1)[1], 2.0f, 0.05f);
    EXPECT_EQ(Forms().size(), 1u);
    EXPECT_EQ(ActivePanel<ToolFLPanel>()->GetDotsSpin()->GetValue(), line->GetDotCount());
    UndoDownTo(steps);
    EXPECT_NEAR(line->GetEndPoint(1)[1], 0.0f, 0.05f);
    EXPECT_EQ(cdz::test::DrillFileBytes(), drawn);
}

// A 120-foot line carrying 16 or 18 performers, its dot count typed with Enter in any order and
// stepped by the up arrow: the line holds the count asked for (never fewer dots than performers),
// the interval spaces exactly that count along it, and the interval field, left or waited on,
// never hands its rounded text back as a new interval (which took a dot away).
class LineToolCounts : public FormToolFrame, public ::testing::WithParamInterface<int> {
protected:
    void ExpectCount(FormLine& line, ToolFLPanel& panel, int expected) {
        EXPECT_EQ(line.GetDotCount(), expected);
        EXPECT_EQ(Shown(panel.GetDotsSpin()), wxString::Format("%d", expected));
        const float interval = line.GetLength() / float(expected - 1) / Form::kStepSize;
        EXPECT_NEAR(line.GetInterval(), interval, 1e-4f);
        EXPECT_EQ(Shown(panel.GetIntervalSpin()), wxString::Format("%4.2f", interval));
        EXPECT_FALSE(panel.GetIntervalSpin()->IsCommitPending()) << "showing the interval started a pause";
        // What leaving the interval field does.
        panel.GetIntervalSpin()->CommitText();
        EXPECT_EQ(line.GetDotCount(), expected) << "the shown interval was taken back";
        EXPECT_EQ(line.GetPerformerCount(), GetParam());
        ExpectOnTheirDots(line);
    }
};

TEST_P(LineToolCounts, TypedOrSteppedCountsAreTheCountsTheLineHolds) {
    const int performers = GetParam();
    Command(cdz::kToolFormLine);
    Stroke(VECTOR2(-6, -3), VECTOR2(6, -3));
    auto line = std::dynamic_pointer_cast<FormLine>(Forms().at(0));
    ToolFLPanel* panel = ActivePanel<ToolFLPanel>();
    ASSERT_NE(panel, nullptr);
    Type(panel->GetLengthSpin(), "120");
    ASSERT_NEAR(line->GetLength(), 12.0f, 1e-5f);
    SeatPerformers(*line, performers);
    line->MoveAllPerformers();
    panel->UpdateToolDisplay();

    for (int typed : {12, 16, 19, 20, 21, 22, 23, 25, 12, 16}) {
        SCOPED_TRACE("typed " + std::to_string(typed));
        Type(panel->GetDotsSpin(), wxString::Format("%d", typed));
        ExpectCount(*line, *panel, std::max(typed, performers));
    }
    Type(panel->GetDotsSpin(), "12");
    for (int expected = performers + 1; expected <= 26; ++expected) {
        SCOPED_TRACE("up to " + std::to_string(expected));
        Push(panel->GetDotsSpin()->GetUpButton());
        ExpectCount(*line, *panel, expected);
    }
    // The down arrow stops at the performers' count.
    Type(panel->GetDotsSpin(), wxString::Format("%d", performers));
    const int steps = UndoCount();
    Push(panel->GetDotsSpin()->GetDownButton());
    ExpectCount(*line, *panel, performers);
    EXPECT_EQ(UndoCount(), steps);
}

INSTANTIATE_TEST_SUITE_P(Performers, LineToolCounts, ::testing::Values(16, 18),
                         ::testing::PrintToStringParamName());
