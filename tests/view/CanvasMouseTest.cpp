#include "documents/DrillDocument.h"
#include "DrillFileBytes.h"
#include "archive/TextOArchive.h"
#include "documents/TimelineRecord.h"
#include "forms/BullPen.h"
#include "forms/FormLine.h"
#include "foundation/FieldView.h"
#include "foundation/ModifierKeySettings.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "support/FakeWindowSide.h"
#include "support/gui/MainPanelFrame.h"
#include "sets/DrillSet.h"
#include "sets/ProductionInfo.h"
#include "sets/Subset.h"
#include "tools/forms/ToolFormBlock.h"
#include "tools/ToolSingleton.h"
#include "tools/performers/ToolGroups.h"
#include "undo/UAChangePath.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "view/Selection.h"
#include "view/SelectionBez.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <memory>
#include <sstream>
#include <string>

// The real canvas of a main panel, driven by mouse events sent through its event
// table; the tests check the performers afterwards.
class CanvasMouse : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        _window = std::make_unique<cdz::test::MainPanelFrame>();
        _frame = _window->frame;
        _canvas = _window->canvas;
        ASSERT_NE(_canvas, nullptr);
        ASSERT_TRUE(_canvas->HasContext());
        Gui::Instance()->SetSnapEnabled(false);
        ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
        _list = PerformerListSingleton::GetInstance();
        _left = _list->AddNewPerformer(-2, 0, PerformerModels::kMaleModelName);
        _right = _list->AddNewPerformer(2, 0, PerformerModels::kMaleModelName);
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
        _canvas->display();
    }
    void TearDown() override {
        // A test stopped between a press and its release leaves no capture to the next one.
        if (_canvas->HasCapture()) {
            _canvas->ReleaseMouse();
        }
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        _canvas->SetCurrentContext();
        Gui::DeleteInstance();
        _frame->Destroy();
        wxTheApp->Yield();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
    }
    wxPoint WindowPoint(float x, float y) { return _window->WindowPoint(x, y); }
    void Send(wxEventType type, wxPoint at, bool leftDown) {
        wxMouseEvent event(type);
        event.SetEventObject(_canvas);
        event.SetPosition(at);
        event.m_leftDown = leftDown;
        _canvas->GetEventHandler()->ProcessEvent(event);
    }
    void Press(float x, float y) { Send(wxEVT_LEFT_DOWN, WindowPoint(x, y), true); }
    void DragTo(float x, float y) { Send(wxEVT_MOTION, WindowPoint(x, y), true); }
    void Release(float x, float y) { Send(wxEVT_LEFT_UP, WindowPoint(x, y), false); }
    int SelectedCount() { return _list->GetSelection(true)->GetCount(); }
    // The drill file as it would be saved now.
    std::string Bytes() { return cdz::test::DrillFileBytes(); }
    std::shared_ptr<FormLine> AddLineBelow() {
        auto line = std::make_shared<FormLine>();
        line->SetName("Form 0 Set 1 Subset 0");
        line->SetEndPoint(VECTOR2(-2, -2), 0);
        line->SetEndPoint(VECTOR2(2, -2), 1);
        line->Initialize(true);
        line->SetDotCount(3);
        DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(line);
        // Adding the form opened its tool in form mode; the performers are dragged in performer mode.
        ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
        return line;
    }

    std::unique_ptr<cdz::test::MainPanelFrame> _window;
    wxFrame* _frame = nullptr;
    GL_Window* _canvas = nullptr;
    PerformerListSingleton* _list = nullptr;
    std::shared_ptr<Performer> _left;
    std::shared_ptr<Performer> _right;
};

TEST_F(CanvasMouse, AClickSelectsTheMarkerUnderTheMouseAndADragMovesIt) {
    Press(-2.05f, 0.05f);
    EXPECT_EQ(_canvas->GetPickName(), 204);
    EXPECT_TRUE(_left->IsSelected());
    EXPECT_FALSE(_right->IsSelected());
    DragTo(-1, 1);
    DragTo(0, 1.5f);
    Release(0, 1.5f);
    EXPECT_NEAR(_left->GetPosition()[0], 0.0f, 0.05f);
    EXPECT_NEAR(_left->GetPosition()[1], 1.5f, 0.05f);
    EXPECT_NEAR(_left->GetPositionAt(1, 0)[0], 0.0f, 0.05f);
    EXPECT_EQ(_right->GetPosition(), VECTOR3(2, 0, 0));
    EXPECT_TRUE(_list->GetMouseHits().empty());
}

TEST_F(CanvasMouse, AnEmptyPressStartsARubberBandThatSelectsWhatItEncloses) {
    Press(-3, -1);
    EXPECT_EQ(_canvas->GetPickName(), -1);
    ASSERT_NE(Gui::Instance()->GetSelection(), nullptr);
    EXPECT_TRUE(Gui::Instance()->GetSelection()->IsActive());
    DragTo(0, 1);
    EXPECT_TRUE(_left->IsSelected());
    DragTo(3, 1);
    EXPECT_TRUE(_right->IsSelected());
    // Back out of the box: what this drag selected is let go again.
    DragTo(-2.5f, 1);
    EXPECT_EQ(SelectedCount(), 0);
    DragTo(0, 1);
    Release(0, 1);
    EXPECT_FALSE(Gui::Instance()->GetSelection()->IsActive());
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(_left->GetPosition(), VECTOR3(-2, 0, 0));
    // A new empty press without modifiers clears the selection.
    Press(0, -3);
    Release(0, -3);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(CanvasMouse, ALassoSelectsThePerformersItEnclosesAndLetsGoOfThoseItLeaves) {
    Gui::Instance()->SetSelectionType(1151);
    auto lasso = dynamic_cast<const SelectionBez*>(Gui::Instance()->GetSelection());
    ASSERT_NE(lasso, nullptr);
    // A third performer sits in the notch of an L-shaped lasso around the left one:
    // inside its bounding box but outside the curve.
    auto notch = _list->AddNewPerformer(-0.5f, 1.5f, PerformerModels::kMaleModelName);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    _canvas->display();
    Press(-3, -1);
    ASSERT_TRUE(lasso->IsActive());
    DragTo(0, -1);
    DragTo(0, -1);  // the same point twice adds no node
    EXPECT_EQ(lasso->GetLasso().GetNodeCount(), 2);
    DragTo(0, 1);
    DragTo(-1, 1);
    DragTo(-1, 2);
    DragTo(-3, 2);
    EXPECT_EQ(lasso->GetLasso().GetNodeCount(), 6);
    EXPECT_TRUE(_left->IsSelected());
    EXPECT_FALSE(notch->IsSelected());
    EXPECT_FALSE(_right->IsSelected());
    EXPECT_EQ(SelectedCount(), 1);
    // Drawn every frame while active, with the closing node taken away again.
    _canvas->display();
    EXPECT_EQ(lasso->GetLasso().GetNodeCount(), 6);
    // Swinging the lasso round to the right encloses the right one as well.
    DragTo(3, 2);
    DragTo(3, -1);
    EXPECT_TRUE(_right->IsSelected());
    EXPECT_TRUE(_left->IsSelected());
    Release(3, -1);
    EXPECT_FALSE(lasso->IsActive());
    EXPECT_EQ(_left->GetPosition(), VECTOR3(-2, 0, 0));
    EXPECT_EQ(_right->GetPosition(), VECTOR3(2, 0, 0));
}

TEST_F(CanvasMouse, ALassoLetsGoOfWhatItTookButNeverOfWhatWasSelectedBeforeItStarted) {
    // The shape is driven directly: a Ctrl press keeps the selection, but the canvas
    // reads the keys from the system, which a test cannot hold down.
    Gui::Instance()->SetSelectionType(1151);
    Selection* lasso = Gui::Instance()->GetSelection();
    for (bool selectedBefore : {false, true}) {
        SCOPED_TRACE(selectedBefore ? "selected before" : "not selected before");
        _list->ClearSelection();
        if (selectedBefore) {
            _list->SelectPerformer(_right->GetName(), true);
        }
        // A box round the right performer...
        lasso->StartAt(VECTOR2(3, -1));
        for (VECTOR2 p : {VECTOR2(1, -1), VECTOR2(1, 1), VECTOR2(3, 1)}) lasso->MoveTo(p);
        EXPECT_TRUE(_right->IsSelected());
        EXPECT_EQ(lasso->GetInside().GetCount(), selectedBefore ? 0 : 1);
        // ...then a notch whose closing edge cuts it off.
        lasso->MoveTo(VECTOR2(1.5f, 0.2f));
        EXPECT_EQ(_right->IsSelected(), selectedBefore);
        EXPECT_FALSE(_left->IsSelected());
        EXPECT_EQ(lasso->GetInside().GetCount(), 0);
        lasso->Finish(VECTOR2(), nullptr);
        EXPECT_FALSE(lasso->IsActive());
    }
}

TEST_F(CanvasMouse, ThePerformerOnTopOfTheRotateHandleLosesToTheHandle) {
    // Two selected performers put the rotate centre between them, where a third stands.
    auto middle = _list->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    _list->SelectPerformer(_left->GetName(), true);
    _list->SelectPerformer(_right->GetName(), false);
    _list->UpdateSelectionBounds(true, true);
    _canvas->display();
    Press(0, 0);
    EXPECT_EQ(_list->GetMouseHits(), (std::vector<int>{902, 903}));
    EXPECT_FALSE(middle->IsSelected());
    DragTo(0, 1);
    Release(0, 1);
    EXPECT_NEAR(_left->GetPosition()[1], 1.0f, 0.05f);
    EXPECT_NEAR(_right->GetPosition()[1], 1.0f, 0.05f);
    EXPECT_EQ(middle->GetPosition(), VECTOR3(0, 0, 0));
}

TEST_F(CanvasMouse, APressAtTheCanvasEdgePicksNothing) {
    const wxSize size = _canvas->GetClientSize();
    Send(wxEVT_LEFT_DOWN, wxPoint(size.x / 2, size.y - 3), true);
    EXPECT_FALSE(_canvas->HasCapture());
    EXPECT_FALSE(Gui::Instance()->GetSelection()->IsActive());
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(CanvasMouse, HoveringNamesThePerformerUnderTheMouse) {
    Send(wxEVT_MOTION, WindowPoint(2, 0), false);
    EXPECT_EQ(_canvas->GetHoverName(), 204);
    EXPECT_EQ(ModifierKeySettings::Instance()->GetCurrentItem(), _right->GetName());
    Send(wxEVT_MOTION, WindowPoint(0, 3), false);
    EXPECT_EQ(_canvas->GetHoverName(), -1);
}

namespace {
// A tool that holds a square handle on the field, picked under its own name 77.
struct HandleTool : ToolGroups {
    void Draw(unsigned int) override {
        glPushName(77);
        glBegin(GL_QUADS);
        glVertex3f(-0.2f, 2.8f, 0);
        glVertex3f(0.2f, 2.8f, 0);
        glVertex3f(0.2f, 3.2f, 0);
        glVertex3f(-0.2f, 3.2f, 0);
        glEnd();
        glPopName();
    }
    void OnMouseMotion(const VECTOR3& point) override { motion = point; }
    void OnMouseUp(const VECTOR3& point) override { release = point; }
    void SetOverGroup(bool value) override { over = value; }
    void ProcessGroupHit(int count, const int* names) override { groupHit.assign(names, names + count); }
    const std::vector<int>& GetGroupHit() const { return groupHit; }
    VECTOR3 motion, release;
    bool over = false;
    std::vector<int> groupHit;
};
}  // namespace

TEST_F(CanvasMouse, EachPassHandsItsHitToItsOwnReceiver) {
    _list->GetGroups().AddToPerformerGroup(_left, "Line");
    _list->GetGroups().AddToPerformerGroup(_right, "Line");
    auto line = std::make_shared<FormLine>();
    line->SetName("Form 0 Set 1 Subset 0");
    line->SetEndPoint(VECTOR2(-2, -2), 0);
    line->SetEndPoint(VECTOR2(2, -2), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->GetDrillSetAt(-1)->AddForm(line);
    ToolSingleton* tools = ToolSingleton::Instance();
    tools->SetToolMaker(cdz::kToolGroups, [] { return std::make_unique<HandleTool>(); });
    ASSERT_TRUE(tools->SetTool(cdz::kToolGroups));
    tools->SetToolMode(cdz::kToolModePerformers);
    auto& tool = dynamic_cast<HandleTool&>(*tools->GetActiveTool());
    _canvas->display();

    // The tool's handle (800) wins over everything; its drag and release go to the tool.
    Press(0, 3);
    EXPECT_EQ(_canvas->GetPickName(), 800);
    EXPECT_EQ(tools->GetPickedNames(), (std::vector<int>{77}));
    DragTo(1, 3);
    EXPECT_NEAR(tool.motion[0], 1.0f, 0.05f);
    Release(1, 2.5f);
    EXPECT_NEAR(tool.release[1], 2.5f, 0.05f);

    // A form of the current set (203) goes to the set list, and so does its drag.
    Press(0, -2);
    EXPECT_EQ(_canvas->GetPickName(), 203);
    ASSERT_FALSE(sets->GetFormHitNames().empty());
    EXPECT_EQ(sets->GetFormHitNames()[0], 201);
    DragTo(0.5f, -1.5f);
    EXPECT_NEAR(sets->GetFormDragPoint()[0], 0.5f, 0.05f);
    Release(0.5f, -1.5f);

    // In group picking mode a group line (1082) goes to the group tool, and hovering over it tells the tool.
    tools->SetToolMode(cdz::kToolModeGroupPicking);
    _canvas->display();
    Send(wxEVT_MOTION, WindowPoint(0, 0), false);
    EXPECT_EQ(_canvas->GetHoverName(), 1082);
    EXPECT_TRUE(tool.over);
    Press(0, 0);
    EXPECT_EQ(_canvas->GetPickName(), 1082);
    ASSERT_EQ(tool.GetGroupHit().size(), 3u);
    EXPECT_EQ(tool.GetGroupHit()[0], 0) << "the list's own groups";
    EXPECT_EQ(tool.GetGroupHit()[2], 0) << "the first segment";
    Release(0, 0);
    Send(wxEVT_MOTION, WindowPoint(0, -3), false);
    EXPECT_FALSE(tool.over);

    // In form mode the mouse over a form highlights it, and leaving it takes the highlight off.
    tools->SetToolMode(cdz::kToolModeForms);
    sets->DeselectAllFormsExcept("");
    _canvas->display();
    Send(wxEVT_MOTION, WindowPoint(0, -2), false);
    EXPECT_EQ(_canvas->GetHoverName(), 203);
    EXPECT_EQ(line->GetDisplayMode(), Form::DISPLAY_HIGHLIGHT);
    Send(wxEVT_MOTION, WindowPoint(-3, 2), false);
    EXPECT_EQ(line->GetDisplayMode(), Form::DISPLAY_NORMAL);

    // An empty press draws the dashed box until the release, and its drag selects the forms it overlaps.
    Press(-3, 2);
    EXPECT_EQ(_list->GetFunctionList().GetGroupMemberCount("PLS"), 2);
    DragTo(1, 1);
    EXPECT_EQ(sets->GetFormSelection().GetFormCount(), 0) << "the box does not reach the line yet";
    DragTo(1, -3);
    EXPECT_EQ(sets->GetFormSelection().GetFormCount(), 1);
    EXPECT_EQ(line->GetDisplayMode(), Form::DISPLAY_EDIT);
    DragTo(1, 1);
    EXPECT_EQ(sets->GetFormSelection().GetFormCount(), 0) << "the box drawn back lets the line go";
    Release(1, 1);
    EXPECT_EQ(_list->GetFunctionList().GetGroupMemberCount("PLS"), 1);
    tools->SetTool(cdz::kToolDefault);
    tools->SetToolMaker(cdz::kToolGroups, nullptr);
}

TEST_F(CanvasMouse, PerformersLetGoOverASelectedFormJoinItAndTheMouseIsReadOut) {
    auto line = std::make_shared<FormLine>();
    line->SetName("Form 0 Set 1 Subset 0");
    line->SetEndPoint(VECTOR2(-2, -2), 0);
    line->SetEndPoint(VECTOR2(2, -2), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(line);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    cdz::test::RecordingDrillListener readouts;
    DragTo(1, 1);
    EXPECT_FALSE(readouts.readouts[DrillListener::Readout::PositionX].empty());
    EXPECT_FALSE(readouts.readouts[DrillListener::Readout::PositionY].empty());

    // Without a selected form nothing joins; with one, the selection joins it at the release.
    Press(-2.05f, 0.05f);
    Release(-2.05f, 0.05f);
    EXPECT_EQ(_left->GetFormName(1, 0), "");
    line->Select();
    Press(-2.05f, 0.05f);
    Release(-2.05f, 0.05f);
    EXPECT_EQ(_left->GetFormName(1, 0), "Form 0 Set 1 Subset 0");
    EXPECT_EQ(_right->GetFormName(1, 0), "");
}

// A drag of a selected performer, opened by the press and recorded whole by the release:
// one undo step gives back the saved drill of before, its redo the one of after.
struct DragCase {
    const char* name;
    VECTOR2 to;
    const char* formAfter;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class CanvasDragUndo : public CanvasMouse, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CanvasDragUndo, UndoPutsTheDraggedPerformerBackAndRedoMovesItAgain) {
    const DragCase c = GetParam();
    AddLineBelow();
    _list->SelectPerformer(_left->GetName(), true);
    _list->UpdateSelectionBounds(true, true);
    _canvas->display();
    const std::string before = Bytes();
    UndoSingleton* undo = UndoSingleton::GetInstance();

    Press(-2.05f, 0.05f);
    DragTo(-1, -1);
    DragTo(c.to[0], c.to[1]);
    EXPECT_EQ(undo->GetUndoCount(), 0) << "nothing is recorded before the release";
    Release(c.to[0], c.to[1]);
    EXPECT_EQ(_left->GetFormName(1, 0), c.formAfter);
    EXPECT_NEAR(_left->GetPositionAt(1, 0)[0], c.to[0], 0.05f);
    EXPECT_NEAR(_left->GetPositionAt(1, 0)[1], c.to[1], 0.05f);
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    ASSERT_EQ(undo->GetUndoCount(), 1);
    EXPECT_EQ(undo->GetLatestActionType(), "UAMovePerformer");

    undo->Undo();
    EXPECT_TRUE(Bytes() == before) << "undo";
    EXPECT_EQ(_left->GetPositionAt(1, 0), VECTOR3(-2, 0, 0));
    EXPECT_EQ(_left->GetFormName(1, 0), "");
    undo->Redo();
    EXPECT_TRUE(Bytes() == after) << "redo";
    EXPECT_EQ(_left->GetFormName(1, 0), c.formAfter);
    undo->Undo();
    EXPECT_TRUE(Bytes() == before) << "second undo";
}

INSTANTIATE_TEST_SUITE_P(Drops, CanvasDragUndo,
                         ::testing::Values(DragCase{"OpenField", VECTOR2(0, 1.5f), ""},
                                           DragCase{"OntoAFormDot", VECTOR2(0, -2), "Form 0 Set 1 Subset 0"}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Every edit of one left press-drag-release is one gesture: the release leaves it as one undo
// step, a capture lost before the release takes it back and leaves the undo list as it was.
enum class GestureKind { PerformerDrag, FormDrag, LineWithPerformers };
struct GestureCase {
    const char* name;
    GestureKind kind;
    bool lost;
};

void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.name; }

class CanvasGestureUndo : public CanvasMouse, public ::testing::WithParamInterface<GestureCase> {
protected:
    // Sets the canvas up for the gesture and gives the point its drag ends at.
    VECTOR2 Prepare(GestureKind kind) {
        switch (kind) {
            case GestureKind::PerformerDrag:
                _list->SelectPerformer(_left->GetName(), true);
                _list->UpdateSelectionBounds(true, true);
                _pressAt = VECTOR2(-2.05f, 0.05f);
                return VECTOR2(0, 1.5f);
            case GestureKind::FormDrag:
                AddLineBelow();
                ToolSingleton::Instance()->SetToolMode(cdz::kToolModeForms);
                _canvas->display();
                // A click on the line opens its tool; the drag then takes its end handle.
                Press(1, -2);
                Release(1, -2);
                _canvas->display();
                _pressAt = VECTOR2(2, -2);
                return VECTOR2(2, 1);
            case GestureKind::LineWithPerformers:
                _list->SelectPerformer(_left->GetName(), true);
                _list->SelectPerformer(_right->GetName(), false);
                _list->UpdateSelectionBounds(true, true);
                EXPECT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolFormLine));
                _pressAt = VECTOR2(-3, -3);
                return VECTOR2(3, -3);
        }
        return VECTOR2();
    }
    void LoseCapture() {
        wxMouseCaptureLostEvent lost(_canvas->GetId());
        lost.SetEventObject(_canvas);
        _canvas->GetEventHandler()->ProcessEvent(lost);
    }
    size_t FormCount() {
        return DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->GetSubset(-1)->GetForms().size();
    }
    VECTOR2 _pressAt;
};

TEST_P(CanvasGestureUndo, TheReleaseLeavesOneStepAndALostCaptureLeavesTheDrillAsBefore) {
    const GestureCase c = GetParam();
    const VECTOR2 to = Prepare(c.kind);
    _canvas->display();
    const std::string before = Bytes();
    const size_t forms = FormCount();
    UndoSingleton* undo = UndoSingleton::GetInstance();
    const int steps = undo->GetUndoCount();

    Press(_pressAt[0], _pressAt[1]);
    DragTo((_pressAt[0] + to[0]) / 2, (_pressAt[1] + to[1]) / 2);
    DragTo(to[0], to[1]);
    ASSERT_FALSE(Bytes() == before) << "the drag changes the drill before its release";
    if (c.lost) {
        LoseCapture();
        EXPECT_TRUE(Bytes() == before) << "lost capture";
        EXPECT_EQ(undo->GetUndoCount(), steps);
        EXPECT_EQ(FormCount(), forms);
        // A release that still comes ends nothing.
        Release(to[0], to[1]);
        EXPECT_TRUE(Bytes() == before) << "release after the lost capture";
        EXPECT_EQ(undo->GetUndoCount(), steps);
        return;
    }
    Release(to[0], to[1]);
    const std::string after = Bytes();
    ASSERT_FALSE(after == before);
    EXPECT_EQ(undo->GetUndoCount(), steps + 1);
    undo->Undo();
    EXPECT_TRUE(Bytes() == before) << "undo";
    EXPECT_EQ(FormCount(), forms) << "the undo takes the whole drawing back";
    undo->Redo();
    EXPECT_TRUE(Bytes() == after) << "redo";
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CanvasGestureUndo,
    ::testing::Values(GestureCase{"PerformerDragReleased", GestureKind::PerformerDrag, false},
                      GestureCase{"PerformerDragLost", GestureKind::PerformerDrag, true},
                      GestureCase{"FormDragReleased", GestureKind::FormDrag, false},
                      GestureCase{"FormDragLost", GestureKind::FormDrag, true},
                      GestureCase{"LineWithPerformersReleased", GestureKind::LineWithPerformers, false},
                      GestureCase{"LineWithPerformersLost", GestureKind::LineWithPerformers, true}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

// Staged performers dragged onto the field in a later set are drawn where that set puts them
// as soon as the drag ends, and so is one of their row that stood on the field there already
// while it still waits in the set after; a second drag from where one is drawn starts from its
// field spot. Their spots in set 1 stay in the staging row.
TEST_F(CanvasMouse, ADragOutOfTheStagingAreaInALaterSetIsDrawnWhereThatSetPutsIt) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    while (sets->GetNumberOfSets() < 3) sets->AddNewSet(8, -1, true, true);
    PerformerGroup row("section", true, false);
    for (int i = 0; i < 3; ++i) row.Add(_list->AddNewPerformer(0, 0, PerformerModels::kMaleModelName));
    FieldView::Get().GetBullPen()->InsertGroup(&row);
    const auto dragged = row.GetPerformerAt(0);
    const auto onField = row.GetPerformerAt(2);
    onField->SetFieldPosition(VECTOR3(4, -2, 0), 2, 0);
    std::vector<VECTOR3> staged;
    for (int i = 0; i < row.GetCount(); ++i) staged.push_back(row.GetPerformerAt(i)->GetPositionAt(1, 0));
    sets->SetCurrentSetAndCount(2, 0);
    // The staging area lies beyond the field's far edge: the view takes it in.
    _canvas->Zoom(-20);
    _canvas->display();
    const auto expectDrawnWhereSetTwoPutsThem = [&](const char* when) {
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            SCOPED_TRACE(std::string(when) + " " + performer->GetName());
            EXPECT_NEAR(performer->GetPosition()[0], performer->GetPositionAt(2, 0)[0], 1e-4f);
            EXPECT_NEAR(performer->GetPosition()[1], performer->GetPositionAt(2, 0)[1], 1e-4f);
        }
    };
    expectDrawnWhereSetTwoPutsThem("before");
    Press(staged[0][0], staged[0][1]);
    ASSERT_TRUE(dragged->IsSelected());
    DragTo(-3, 2);
    DragTo(-4, 3);
    Release(-4, 3);
    EXPECT_NEAR(dragged->GetPositionAt(2, 0)[0], -4.0f, 0.05f);
    EXPECT_NEAR(dragged->GetPositionAt(2, 0)[1], 3.0f, 0.05f);
    expectDrawnWhereSetTwoPutsThem("first drag");

    _canvas->display();
    const VECTOR3 fieldSpot = dragged->GetPositionAt(2, 0);
    Press(fieldSpot[0], fieldSpot[1]);
    ASSERT_TRUE(dragged->IsSelected());
    DragTo(-2, 4);
    Release(-2, 4);
    EXPECT_NEAR(dragged->GetPositionAt(2, 0)[0], -2.0f, 0.05f);
    EXPECT_NEAR(dragged->GetPositionAt(2, 0)[1], 4.0f, 0.05f);
    expectDrawnWhereSetTwoPutsThem("second drag");
    std::string pen;
    for (int i = 0; i < row.GetCount(); ++i) {
        EXPECT_TRUE(row.GetPerformerAt(i)->IsInBullPen(pen)) << i;
        EXPECT_EQ(row.GetPerformerAt(i)->GetPositionAt(1, 0), staged[i]) << i;
    }
}

TEST_F(CanvasMouse, AClickWithoutADragLeavesNothingForUndoToChange) {
    _list->SelectPerformer(_left->GetName(), true);
    _canvas->display();
    const std::string before = Bytes();
    Press(-2.05f, 0.05f);
    Release(-2.05f, 0.05f);
    EXPECT_TRUE(Bytes() == before);
    // The gesture records its move whether or not a drag followed; that step changes nothing.
    UndoSingleton::GetInstance()->Undo();
    EXPECT_TRUE(Bytes() == before) << "undo";
    UndoSingleton::GetInstance()->Redo();
    EXPECT_TRUE(Bytes() == before) << "redo";
}

TEST_F(CanvasMouse, UndoPutsADraggedPathEndBackAndRedoMovesItAgain) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->AddNewSet(16, -1, false, true);
    // The left performer walks from (-2, 0) in set 1 to (-2, 3) in set 2.
    _left->SetFieldPosition(VECTOR3(-2, 3, 0), 2, 0);
    _right->SetFieldPosition(VECTOR3(2, 0, 0), 2, 0);
    sets->SetCurrentSetAndCount(1, 0);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePaths);
    _canvas->display();
    const std::string before = Bytes();
    UndoSingleton* undo = UndoSingleton::GetInstance();

    Press(-2, 3);
    ASSERT_GE(_list->GetMouseHits().size(), 2u);
    EXPECT_EQ(_list->GetMouseHits()[0], 320);
    DragTo(-1.5f, 3.5f);
    DragTo(-1, 4);
    Release(-1, 4);
    EXPECT_NEAR(_left->GetPositionAt(2, 0)[0], -1.0f, 0.05f);
    EXPECT_NEAR(_left->GetPositionAt(2, 0)[1], 4.0f, 0.05f);
    const std::string after = Bytes();
    ASSERT_NE(after, before);
    ASSERT_EQ(undo->GetUndoCount(), 1);
    EXPECT_NE(dynamic_cast<UAChangePath*>(undo->GetUndoAction(0)), nullptr);

    undo->Undo();
    EXPECT_TRUE(Bytes() == before) << "undo";
    EXPECT_EQ(_left->GetPositionAt(2, 0), VECTOR3(-2, 3, 0));
    undo->Redo();
    EXPECT_TRUE(Bytes() == after) << "redo";
}

// The road of a new user: select performers, draw or pick a form, put them in. It must
// work at every zoom, however small the markers and the form's dots are on the screen.
class CanvasFormRoad : public CanvasMouse, public ::testing::WithParamInterface<float> {
protected:
    void Zoom() {
        _canvas->Zoom(GetParam());
        _canvas->display();
    }
    void SelectAllByRubberBand() {
        Press(-3, -1);
        DragTo(0, 1);
        DragTo(3, 7);
        Release(3, 7);
        ASSERT_EQ(SelectedCount(), _list->GetPerformerCount());
    }
    std::string FormOf(const std::shared_ptr<Performer>& performer) { return performer->GetFormName(1, 0); }
};

TEST_P(CanvasFormRoad, DrawingALineWithPerformersSelectedPutsThemOnIt) {
    Zoom();
    SelectAllByRubberBand();
    ToolSingleton* tools = ToolSingleton::Instance();
    ASSERT_TRUE(tools->SetTool(cdz::kToolFormLine));
    _canvas->display();
    Press(-3, -3);
    DragTo(0, -3);
    DragTo(3, -3);
    Release(3, -3);
    EXPECT_NE(FormOf(_left), "");
    EXPECT_EQ(FormOf(_left), FormOf(_right));
    EXPECT_NEAR(_left->GetPositionAt(1, 0)[1], -3.0f, 0.05f);
    EXPECT_NEAR(_right->GetPositionAt(1, 0)[1], -3.0f, 0.05f);
}

TEST_P(CanvasFormRoad, PerformersDroppedOnAFormAnywhereAlongItJoinItAndCanBeDraggedAgain) {
    // A long line whose dots lie far from where the performers are let go.
    auto line = std::make_shared<FormLine>();
    line->SetName("Form 0 Set 1 Subset 0");
    line->SetEndPoint(VECTOR2(-6, -3), 0);
    line->SetEndPoint(VECTOR2(6, -3), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->AddForm(line);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    // The one taken by the mouse stands off the selection's handles (its corners and centre).
    auto middle = _list->AddNewPerformer(-1, 1.5f, PerformerModels::kMaleModelName);
    auto top = _list->AddNewPerformer(0, 6, PerformerModels::kMaleModelName);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    Zoom();
    SelectAllByRubberBand();
    ASSERT_TRUE(middle->IsSelected());
    Press(-1, 1.5f);
    EXPECT_EQ(_canvas->GetPickName(), 204);
    EXPECT_EQ(_list->GetMouseHits()[0], 200);
    DragTo(-1, -1);
    DragTo(-2, -3);
    Release(-2, -3);
    for (const auto& performer : {_left, middle, _right, top}) {
        EXPECT_EQ(FormOf(performer), "Form 0 Set 1 Subset 0");
        EXPECT_NEAR(performer->GetPositionAt(1, 0)[1], -3.0f, 0.05f);
    }
    ASSERT_FALSE(_list->GetSelection(true)->IsEmpty());

    // A press on a performer standing on the form's dot takes the performer, and the drag moves them.
    const float x = middle->GetPositionAt(1, 0)[0];
    Press(x, -3);
    EXPECT_EQ(_canvas->GetPickName(), 204);
    DragTo(x, -4);
    DragTo(x, 2);
    Release(x, 2);
    for (const auto& performer : {_left, middle, _right, top}) {
        EXPECT_NEAR(performer->GetPositionAt(1, 0)[1], 2.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, CanvasFormRoad, ::testing::Values(0.0f, 10.0f, -20.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 0.0f ? std::string("AsOpened")
                                                       : info.param > 0 ? std::string("Near") : std::string("Far");
                         });

TEST_F(CanvasMouse, ABlockDrawnWithFourHundredPerformersSelectedTakesThemAll) {
    for (int i = 0; i < 398; ++i) {
        _list->AddNewPerformer(-5.0f + 0.25f * float(i % 40), 3.0f + 0.25f * float(i / 40), PerformerModels::kMaleModelName);
    }
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    _canvas->Zoom(-20);
    _canvas->display();
    _list->SelectAllPerformers();
    ASSERT_EQ(SelectedCount(), 400);
    ToolSingleton* tools = ToolSingleton::Instance();
    ASSERT_TRUE(tools->SetTool(cdz::kToolFormBlock));
    auto* block = dynamic_cast<ToolFormBlock*>(tools->GetActiveTool());
    ASSERT_NE(block, nullptr);
    block->BeginNewForm();
    Press(-7, -7);
    DragTo(0, -2);
    DragTo(7, 2);
    Release(7, 2);
    const auto& forms = DrillSetListSingleton::GetInstance()->GetDrillSetAt(-1)->GetSubset(-1)->GetForms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_GE(forms[0]->GetDotCount(), 400);
    EXPECT_EQ(forms[0]->GetPerformerCount(), 400);
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        ASSERT_EQ(performer->GetFormName(1, 0), forms[0]->GetName()) << performer->GetName();
    }
}
