/*
 * Draws drill forms in a small OpenGL window and checks what a click on them picks and what
 * dragging the picked part then does. The fixture maps field units to pixels, runs a selection
 * pass over the current set and returns the name records of the hits. A test adds a form to that
 * set, compares the records, then hands the same record to the form's MovePickedPoint and reads
 * the new geometry. The last test leaves selection out and reads pixels back instead.
 */
#include "forms/FormsTestSupport.h"
#include "forms/FormBezier.h"
#include "sets/DrillSet.h"
#include "support/gui/GLTestWindow.h"
#include "tools/ToolSingleton.h"
#include "view/GUI.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

using cdz::test::GLTestWindow;

namespace {
// Field units -1..5 on both axes fill the window.
constexpr double kFormPickLow = -1.0;
constexpr double kFormPickHigh = 5.0;
}  // namespace

// The current set's forms drawn and picked as the field view does: under the
// form name 201, each form under its index in the current subset.
class FormPicking : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        _window = std::make_unique<GLTestWindow>(300, 300);
        ASSERT_TRUE(_window->IsReady());
        ToolSingleton::Instance()->SetToolMode(1102);
        // The drags below land on whole field units, which the 7.5 ft grid does not hold.
        Gui::Instance()->SetSnapEnabled(false);
    }
    // This runs even when SetUp stops at its ASSERT, so the snap setting and tool mode, held by
    // process-wide singletons, are put back for later tests in either case.
    void TearDown() override {
        Gui::Instance()->SetSnapEnabled(true);
        ToolSingleton::Instance()->SetToolMode(1101);
        _window.reset();
        FormsFixture::TearDown();
    }

    // Turns a field position into window pixels and picks there. Window y counts down from the
    // top, so the height is subtracted from: with 300 pixels over 6 units, (2, 0) becomes wx = 3/6
    // * 300 = 150 and wy = 300 - 1/6 * 300 = 250. The projection given to Pick must span the same
    // range as this arithmetic, or clicks land beside the forms.
    std::vector<std::vector<GLuint>> PickAt(float x, float y) {
        const int wx = static_cast<int>((x - kFormPickLow) / (kFormPickHigh - kFormPickLow) * _window->GetWidth());
        const int wy = static_cast<int>(_window->GetHeight() -
                                        (y - kFormPickLow) / (kFormPickHigh - kFormPickLow) * _window->GetHeight());
        return _window->Pick(
            wx, wy, [] { glOrtho(kFormPickLow, kFormPickHigh, kFormPickLow, kFormPickHigh, -1.0, 1.0); },
            [] {
                // This name stands at the front of each record because it is pushed before
                // DrawForms adds its own; the pop below leaves the name stack balanced.
                glPushName(Form::PICK_FORM);
                FieldDrawOptions formMode;
                formMode.toolMode = cdz::kToolModeForms;
                DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->DrawForms(GL_SELECT, formMode);
                glPopName();
            });
    }

    // A record matches only as a whole, in length and order: {201, 0} would not be found in a hit
    // {201, 0, 1}.
    static bool Contains(const std::vector<std::vector<GLuint>>& hits, const std::vector<GLuint>& names) {
        return std::find(hits.begin(), hits.end(), names) != hits.end();
    }

    static std::vector<int> Record(const std::vector<GLuint>& names) { return {names.begin(), names.end()}; }

    std::unique_ptr<GLTestWindow> _window;
};

TEST_F(FormPicking, ALinesEndHandleIsPickedAndDragged) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(line);
    ASSERT_TRUE(line->IsEditMode());

    const auto end = PickAt(2.0f, 0.0f);
    ASSERT_TRUE(Contains(end, {201, 0, 1})) << end.size();
    EXPECT_TRUE(Contains(PickAt(1.0f, 0.0f), {201, 0, 527}));
    EXPECT_TRUE(PickAt(1.0f, 3.0f).empty());

    // The third argument is the number of names in the record, 3 here and 4 for the longer records
    // below.
    line->MovePickedPoint(2.0, 2.0, 3, Record({201, 0, 1}));
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(2, 2));
    // The line now runs from (0, 0) to (2, 2), so its middle is at (1, 1), and the old middle (1,
    // 0) lies about 0.7 units off it.
    EXPECT_TRUE(Contains(PickAt(1.0f, 1.0f), {201, 0, 527}));
    EXPECT_TRUE(PickAt(1.0f, 0.0f).empty());
}

TEST_F(FormPicking, TheExpandHandleIsPickedByItsCorner) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 1), 3);
    DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(line);
    const auto corner = PickAt(2.0f, 1.0f);
    ASSERT_TRUE(Contains(corner, {201, 0, 909, 905})) << corner.size();
    // Dragging the corner from (2, 1) to (4, 2) doubles the form on both axes while the opposite
    // end stays at the origin.
    line->MovePickedPoint(4.0, 2.0, 4, Record({201, 0, 909, 905}));
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(4, 2));
    EXPECT_EQ(line->GetEndPoint(0), VECTOR2(0, 0));
}

TEST_F(FormPicking, ACurveFormsNodeIsPickedAndDraggedWithItsDots) {
    auto curve = std::make_shared<FormBezier>(3.0f);
    curve->AddPoint(VECTOR3(0, 0, 0));
    curve->AddPoint(VECTOR3(3, 0, 0));
    curve->Initialize();
    curve->SetDotCount(5);
    DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(curve);
    curve->SnapToDots(VECTOR3(0, 0, 0), 1);
    curve->InsertGroup(*MakeGroup({"1"}));

    const auto node = PickAt(3.0f, 0.0f);
    ASSERT_TRUE(Contains(node, {201, 0, 0, 1})) << node.size();
    // Halfway between the two nodes the hit carries other names than a node does, so the two can
    // be told apart.
    EXPECT_TRUE(Contains(PickAt(1.5f, 0.0f), {201, 0, 3, 0}));

    curve->MovePickedPoint(0.0, 3.0, 4, Record({201, 0, 0, 1}));
    EXPECT_EQ(*curve->GetBezier()->GetNodePosition(1), VECTOR3(0, 3, 0));
    // Dot 4 is the last of the five and must follow node 1 to (0, 3). The performer put on the
    // form has to stand exactly on dot 0 after the drag.
    EXPECT_NEAR(DotAt(*curve, 4)[1], 3.0f, 1e-3f);
    EXPECT_NEAR(DotAt(*curve, 4)[0], 0.0f, 1e-3f);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("1")->GetPosition(), DotAt(*curve, 0));
}

TEST_F(FormPicking, DotsAreDrawnOnlyWhenRendering) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    line->SetNormalMode();
    ASSERT_TRUE(_window->MakeCurrent());
    // glReadPixels counts y up from the bottom, so unlike PickAt this does not flip it.
    auto readAt = [this](float x, float y) {
        const int wx = static_cast<int>((x - kFormPickLow) / (kFormPickHigh - kFormPickLow) * _window->GetWidth());
        const int wy = static_cast<int>((y - kFormPickLow) / (kFormPickHigh - kFormPickLow) * _window->GetHeight());
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(wx, wy, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    // The mode goes only to DrawDots; OpenGL itself stays in render mode. Dots wrongly drawn for
    // GL_SELECT would therefore show up as pixels.
    auto drawWith = [&](GLenum mode) {
        glViewport(0, 0, _window->GetWidth(), _window->GetHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(kFormPickLow, kFormPickHigh, kFormPickLow, kFormPickHigh, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glInitNames();
        line->DrawDots(mode);
        glFinish();
    };
    drawWith(GL_RENDER);
    // Three dots over 0..2 put the middle one at x = 1 and the first at x = 0, which has its own
    // colour; (1, 1) is off the line and keeps the black clear colour.
    EXPECT_EQ(readAt(1.0f, 0.0f), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(readAt(0.0f, 0.0f), (std::vector<int>{204, 0, 204}));
    EXPECT_EQ(readAt(1.0f, 1.0f), (std::vector<int>{0, 0, 0}));
    drawWith(GL_SELECT);
    EXPECT_EQ(readAt(1.0f, 0.0f), (std::vector<int>{0, 0, 0}));
}
