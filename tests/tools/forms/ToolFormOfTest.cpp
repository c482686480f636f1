#include "FormToolFrame.h"
#include "OwnDisplay.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/FormToolSupport.h"
#include "forms/FormBezier.h"
#include "motion/Bezier.h"
#include "tools/forms/ToolBezPanel.h"
#include "tools/forms/ToolFormPanel.h"
#include "tools/performers/ToolNewPerformer.h"
#include "view/EquipmentTexture.h"
#include "widgets/myPropertiesButton.h"

#include <wx/uiaction.h>
#include <wx/time.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using cdz::test::FormToolFrame;

namespace {

// A form drawn with the mouse whose press-drag loses the mouse before the release: the canvas
// takes the drawing back whole, and the tool lets go of the form it had made, so that the next
// press draws a new form instead of finding the tool holding one that is no longer in the drill.
struct LostDrawing {
    const char* name;
    int tool;
    bool clicked;  // the curve is drawn by clicks, the others by one press-drag-release
};

void PrintTo(const LostDrawing& c, std::ostream* out) { *out << c.name; }

class LostDrawingTool : public FormToolFrame, public ::testing::WithParamInterface<LostDrawing> {
protected:
    void LoseCapture() {
        wxMouseCaptureLostEvent lost(_canvas->GetId());
        lost.SetEventObject(_canvas);
        _canvas->GetEventHandler()->ProcessEvent(lost);
    }
};

TEST_P(LostDrawingTool, LetsGoOfTheTakenBackFormAndTheNextPressDrawsANewOne) {
    const LostDrawing c = GetParam();
    Command(c.tool);
    auto* tool = dynamic_cast<ToolForm*>(ToolSingleton::Instance()->GetActiveTool());
    auto* link = dynamic_cast<ToolFormPanel::Link*>(tool);
    ASSERT_NE(link, nullptr);

    Press(-2, 0);
    DragTo(0, 0.5f);
    DragTo(2, 1);
    ASSERT_EQ(Forms().size(), 1u) << "the press put the form in";
    LoseCapture();
    Release(2, 1);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
    // No form left over from the lost drawing (the curve tool waits with a fresh, unplaced curve).
    if (std::shared_ptr<Form> held = link->GetEditableForm()) {
        EXPECT_FALSE(cdz::misc::IsFormGoneFromItsSet(*held));
        EXPECT_TRUE(held->GetName().empty() || held->GetName().rfind("Form ", 0) != 0) << held->GetName();
    }
    EXPECT_TRUE(tool->IsPlacing()) << "waiting for a press, as before the lost one";

    if (c.clicked) {
        Click(-2, 0);
        Click(0, 1);
        Click(2, 0);
    } else {
        Stroke(VECTOR2(-2, 0), VECTOR2(2, 1));
    }
    ASSERT_EQ(Forms().size(), 1u);
    if (!c.clicked) {
        EXPECT_EQ(link->GetEditableForm(), Forms()[0]);
    }
    UndoDownTo(0);
    EXPECT_EQ(cdz::test::DrillFileBytes(), _before);
}

INSTANTIATE_TEST_SUITE_P(DrawingTools, LostDrawingTool,
                         ::testing::Values(LostDrawing{"Line", cdz::kToolFormLine, false},
                                           LostDrawing{"Arc", cdz::kToolFormArc, false},
                                           LostDrawing{"Circle", cdz::kToolFormCircle, false},
                                           LostDrawing{"Block", cdz::kToolFormBlock, false},
                                           LostDrawing{"Curve", cdz::kToolFormBezier, true}),
                         [](const ::testing::TestParamInfo<LostDrawing>& info) { return std::string(info.param.name); });

// The window's own road: performers waiting in the staging rows, selected as they come, and a
// form drawn over the field with the display's pointer (no event sent by hand), the toolkit then
// left to run its timers and idle time as it does for a user. The drawing is one undo step that
// gives back the drill's bytes of before the first press; its redo gives those of after. A curve
// is drawn by clicks and finished with its panel's button, clicked with the pointer too.
struct WindowDrawing {
    const char* name;
    int tool;
    int performers;
    bool clicked = false;
};

void PrintTo(const WindowDrawing& c, std::ostream* out) { *out << c.name; }

class DrawingInTheWindow : public FormToolFrame, public ::testing::WithParamInterface<WindowDrawing> {
protected:
    // Lets the toolkit run for a while: pending events, timers, idle time.
    static void RunFor(int milliseconds) {
        const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
        do {
            wxTheApp->Yield();
            wxMilliSleep(10);
        } while (wxGetLocalTimeMillis() < end);
    }
    wxPoint ScreenPoint(VECTOR2 at) const { return _canvas->ClientToScreen(WindowPoint(at[0], at[1])); }
    // Press, drag in small moves and release with the display's pointer.
    void PointerStroke(VECTOR2 from, VECTOR2 to) {
        wxUIActionSimulator pointer;
        pointer.MouseMove(ScreenPoint(from));
        RunFor(50);
        pointer.MouseDown();
        RunFor(50);
        for (int i = 1; i <= 10; ++i) {
            pointer.MouseMove(ScreenPoint(from + (to - from) * (float(i) / 10.0f)));
            RunFor(30);
        }
        pointer.MouseUp();
    }
    // Clicks with the display's pointer at each point in turn.
    void PointerClicks(const std::vector<VECTOR2>& points) {
        wxUIActionSimulator pointer;
        for (const VECTOR2& at : points) {
            pointer.MouseMove(ScreenPoint(at));
            RunFor(50);
            pointer.MouseClick();
            RunFor(100);
        }
    }
    static void PointerClick(wxWindow* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShownOnScreen());
        wxUIActionSimulator pointer;
        pointer.MouseMove(button->ClientToScreen(wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2)));
        RunFor(50);
        pointer.MouseClick();
        RunFor(100);
    }
};

TEST_P(DrawingInTheWindow, IsOneUndoStepThatGivesBackTheDrillOfBefore) {
    if (!cdz::test::IsOwnDisplayChild("CDZ_WINDOW_DRAWING_CHILD")) {
        const std::string filter = std::string("*DrawingInTheWindow.*") + GetParam().name + "*";
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_WINDOW_DRAWING_CHILD", filter), 0) << "see the child's output above";
        return;
    }
    const WindowDrawing c = GetParam();
    Gui::Instance()->AddEquipmentTexture(1901, "Trumpet");
    ToolNewPerformer::AddPerformers(*Gui::Instance()->GetEquipmentTexture(1901), c.performers);
    ASSERT_EQ(PerformerListSingleton::GetInstance()->GetSelection(true)->GetCount(), c.performers);
    Command(c.tool);
    _frame->Raise();
    _canvas->display();
    RunFor(300);
    _canvas->display();
    const std::string before = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    if (c.clicked) {
        PointerClicks({VECTOR2(-6, -4), VECTOR2(-2, -1), VECTOR2(2, -1), VECTOR2(6, -4)});
        ToolBezPanel* panel = ActivePanel<ToolBezPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->GetPlacingButton()->GetLabel(), "Finish Setting Points");
        PointerClick(panel->GetPlacingButton());
        ASSERT_EQ(panel->GetPlacingButton()->GetLabel(), "Create New Form") << "the pointer missed the button";
    } else {
        PointerStroke(VECTOR2(-6, -4), VECTOR2(6, -4));
    }
    // Longer than any pause a control waits before taking what it shows.
    RunFor(mySpinCtrlFloat::kCommitDelayMs + 1000);
    ASSERT_EQ(Forms().size(), 1u) << "the pointer drew no form";
    EXPECT_EQ(Forms()[0]->GetPerformerCount(), c.performers);
    const std::string after = cdz::test::DrillFileBytes();
    EXPECT_EQ(UndoCount(), steps + 1);

    Command(cdz::kCmdUndo);
    RunFor(200);
    EXPECT_TRUE(cdz::test::DrillFileBytes() == before) << "undo";
    EXPECT_TRUE(Forms().empty());
    Command(cdz::kCmdRedo);
    RunFor(200);
    EXPECT_TRUE(cdz::test::DrillFileBytes() == after) << "redo";
}

// A curve placed with the display's pointer and taken back before its finish, by Ctrl+Z on the
// keyboard or by choosing another tool, leaves the drill's bytes and the undo list of before
// its first point; after the Undo the next clicks place a new curve.
TEST_F(DrawingInTheWindow, ACurveUndoneOrDroppedWhilePlacingLeavesTheDrillOfBefore) {
    if (!cdz::test::IsOwnDisplayChild("CDZ_WINDOW_DRAWING_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_WINDOW_DRAWING_CHILD", "*DrawingInTheWindow.ACurveUndone*"), 0)
            << "see the child's output above";
        return;
    }
    Gui::Instance()->AddEquipmentTexture(1901, "Trumpet");
    ToolNewPerformer::AddPerformers(*Gui::Instance()->GetEquipmentTexture(1901), 8);
    _frame->Raise();
    RunFor(300);
    Command(cdz::kCmdAddSet);  // a step of its own from before the curve
    Command(cdz::kToolFormBezier);
    _canvas->display();
    RunFor(300);
    _canvas->display();
    const std::string before = cdz::test::DrillFileBytes();
    const int steps = UndoCount();

    PointerClicks({VECTOR2(-6, -4), VECTOR2(-2, -1), VECTOR2(2, -1)});
    ASSERT_EQ(Forms().size(), 1u) << "the pointer placed no curve";
    wxUIActionSimulator keys;
    keys.Char('z', wxMOD_CONTROL);
    RunFor(300);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_TRUE(cdz::test::DrillFileBytes() == before) << "undo while placing";

    PointerClicks({VECTOR2(-4, 2), VECTOR2(0, 4)});
    ASSERT_EQ(Forms().size(), 1u) << "placing went on after the undo";
    auto curve = std::dynamic_pointer_cast<FormBezier>(Forms()[0]);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetBezier()->GetNodeCount(), 2) << "a new curve of the clicks after the undo";
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolWelcome));
    RunFor(200);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_TRUE(cdz::test::DrillFileBytes() == before) << "another tool while placing";
}

INSTANTIATE_TEST_SUITE_P(StagedPerformers, DrawingInTheWindow,
                         ::testing::Values(WindowDrawing{"Line", cdz::kToolFormLine, 16},
                                           WindowDrawing{"Circle", cdz::kToolFormCircle, 24},
                                           WindowDrawing{"Curve", cdz::kToolFormBezier, 16, true}),
                         [](const ::testing::TestParamInfo<WindowDrawing>& info) { return std::string(info.param.name); });

}  // namespace
