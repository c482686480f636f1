#include "FormToolFrame.h"
#include "foundation/Ids.h"
#include "tools/ToolForm.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <ostream>
#include <string>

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

}  // namespace
