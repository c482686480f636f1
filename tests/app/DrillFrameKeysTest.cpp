// The frame's arrow-key nudge, flip in form mode and two display toggles, driven as the user
// drives them: keys reach the frame from the focused window, commands arrive by their ids, and
// each edit is undone and redone exactly, by the drill file's bytes.
#include "tools/forms/FormToolFrame.h"
#include "forms/BullPen.h"
#include "foundation/DisplaySettings.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "tools/view/ToolDOPanel.h"
#include "widgets/mySkinRadioButton.h"

#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

namespace cdz::test {
namespace {

class FrameKeys : public FormToolFrame {
protected:
    // An arrow key as the toolkit hands it to the window with the focus (the field canvas
    // unless another is named); true when a handler took it, false when it was passed on.
    bool Key(int key, wxWindow* focused = nullptr, int modifiers = wxMOD_NONE) {
        wxWindow* window = focused != nullptr ? focused : _canvas;
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetEventObject(window);
        return window->GetEventHandler()->ProcessEvent(event);
    }
    static float Tenth(int axis) { return FieldView::Get().GetMinorGridStep(axis) / 10.0f; }
    void Toggle(int id) { SendFrameCommand(_frame, id, wxEVT_TOGGLEBUTTON); }
    // Redoes through the frame until the stack holds count steps.
    void RedoUpTo(int count) {
        while (UndoSingleton::Instance()->CanRedo() && UndoCount() < count) {
            Command(cdz::kCmdRedo);
        }
    }
    // Undone to where it started the drill is as it was; redone, as after the edit.
    void ExpectExactUndoRedo(int startSteps, const std::string& before) {
        const std::string after = DrillFileBytes();
        ASSERT_NE(after, before);
        const int steps = UndoCount();
        UndoDownTo(startSteps);
        EXPECT_EQ(DrillFileBytes(), before) << "undo";
        RedoUpTo(steps);
        EXPECT_EQ(DrillFileBytes(), after) << "redo";
    }
};

TEST_F(FrameKeys, ArrowKeysNudgeTheClickedPerformerATenthOfTheMinorGridStepEach) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    auto dot = list->AddNewPerformer(2.0f, 1.0f, PerformerModels::kMaleModelName);
    auto other = list->AddNewPerformer(-4.0f, -2.0f, PerformerModels::kMaleModelName);
    // Drawn where the drill holds them.
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    _canvas->display();
    Press(2.0f, 1.0f);
    Release(2.0f, 1.0f);
    ASSERT_TRUE(dot->IsSelected());
    ASSERT_FALSE(other->IsSelected());
    const int startSteps = UndoCount();
    const std::string before = DrillFileBytes();

    for (int key : {WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_UP}) {
        EXPECT_TRUE(Key(key));
    }
    const VECTOR3 at = dot->GetPositionAt(1, 0);
    EXPECT_NEAR(at[0], 2.0f + 3 * Tenth(0), 1e-5f);
    EXPECT_NEAR(at[1], 1.0f + Tenth(1), 1e-5f);
    EXPECT_EQ(other->GetPositionAt(1, 0), VECTOR3(-4.0f, -2.0f, 0.0f));
    EXPECT_EQ(UndoCount(), startSteps + 4) << "one step per key";
    Key(WXK_LEFT);
    Key(WXK_DOWN);
    EXPECT_NEAR(dot->GetPositionAt(1, 0)[0], 2.0f + 2 * Tenth(0), 1e-5f);
    EXPECT_NEAR(dot->GetPositionAt(1, 0)[1], 1.0f, 1e-5f);
    ExpectExactUndoRedo(startSteps, before);
}

// At a subset a performer without a stop there gets one, as a drag gives it, in the same step.
TEST_F(FrameKeys, ANudgeAtASubsetGivesTheStopThereInItsOneUndoStep) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    auto dot = list->AddNewPerformer(2.0f, 1.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    sets->SetCurrentSetAndCount(1, 4);
    Command(cdz::kCmdInsertSubset);
    sets->SetCurrentSetAndCount(1, 4);
    ASSERT_EQ(sets->GetCountInCurrentSubset(), 0);
    list->SelectPerformer(dot->GetName(), true);
    ASSERT_FALSE(dot->HasSubset(1, 1));
    const int startSteps = UndoCount();
    const std::string before = DrillFileBytes();

    EXPECT_TRUE(Key(WXK_DOWN));
    EXPECT_TRUE(dot->HasSubset(1, 1));
    EXPECT_NEAR(dot->GetPositionAt(1, 1)[1], dot->GetPositionAtCount(1, 0)[1] - Tenth(1), 1e-5f);
    EXPECT_EQ(UndoCount(), startSteps + 1);
    ExpectExactUndoRedo(startSteps, before);
    UndoDownTo(startSteps);
    EXPECT_FALSE(dot->HasSubset(1, 1));
}

// Out of the staging area by the one rule every road takes: at the start of set 1 the performer
// leaves its row, and the later sets it waited at follow it onto the field.
TEST_F(FrameKeys, ANudgeAtTheStartTakesAPerformerOutOfTheStagingArea) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    while (sets->GetNumberOfSets() < 2) sets->AddNewSet(8, -1, true, true);
    // Two rows of one: the nudged performer's row empties, and the other moves up into its place.
    std::vector<std::shared_ptr<Performer>> waiting;
    for (int i = 0; i < 2; ++i) {
        PerformerGroup row("section", false, false);
        waiting.push_back(list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
        row.Add(waiting.back());
        FieldView::Get().GetBullPen()->InsertGroup(&row);
    }
    sets->SetCurrentSetAndCount(1, 0);
    UndoSingleton::Instance()->Clear();
    list->SelectPerformer(waiting[0]->GetName(), true);
    list->UpdateSelectionBounds(true, true);
    const VECTOR3 spot = waiting[0]->GetPositionAt(1, 0);
    const std::string before = DrillFileBytes();

    EXPECT_TRUE(Key(WXK_DOWN));
    EXPECT_NEAR(waiting[0]->GetPositionAt(1, 0)[1], spot[1] - Tenth(1), 1e-5f);
    EXPECT_FALSE(waiting[0]->IsInBullPenAt(1, 0));
    EXPECT_FALSE(waiting[0]->IsInBullPenAt(2, 0));
    EXPECT_EQ(waiting[0]->GetPositionAt(2, 0), waiting[0]->GetPositionAt(1, 0));
    EXPECT_TRUE(waiting[1]->IsInBullPenAt(1, 0));
    EXPECT_EQ(UndoCount(), 1);
    ExpectExactUndoRedo(0, before);
    UndoDownTo(0);
    EXPECT_TRUE(waiting[0]->IsInBullPenAt(1, 0));
    EXPECT_TRUE(waiting[0]->IsInBullPenAt(2, 0));
}

enum class Where { kLaterCount, kPrintLayout, kControlHeld, kShiftHeld, kTextField };
struct StillCase {
    const char* name;
    Where where;
    bool passedOn;  // the key goes on to the focused control
};

class ArrowKeysMoveNothing : public FrameKeys, public ::testing::WithParamInterface<StillCase> {};

TEST_P(ArrowKeysMoveNothing, AndRecordNothing) {
    const StillCase& c = GetParam();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    auto dot = list->AddNewPerformer(2.0f, 1.0f, PerformerModels::kMaleModelName);
    Command(cdz::kCmdAddSet);
    list->SelectPerformer(dot->GetName(), true);
    wxWindow* focused = nullptr;
    int modifiers = wxMOD_NONE;
    switch (c.where) {
        case Where::kLaterCount:
            sets->SetCurrentSetAndCount(1, 3);
            break;
        case Where::kPrintLayout:
            _frame->SetViewMode(cdz::kViewPrintLayout, true);
            ASSERT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kViewPrintLayout);
            break;
        case Where::kControlHeld:
            modifiers = wxMOD_CONTROL;
            break;
        case Where::kShiftHeld:
            modifiers = wxMOD_SHIFT;
            break;
        case Where::kTextField:
            focused = new wxTextCtrl(_frame, wxID_ANY, "12");
            break;
    }
    const int steps = UndoCount();
    const std::string before = DrillFileBytes();
    for (int key : {WXK_LEFT, WXK_UP, WXK_RIGHT, WXK_DOWN}) {
        EXPECT_EQ(!Key(key, focused, modifiers), c.passedOn) << key;
    }
    EXPECT_EQ(DrillFileBytes(), before);
    EXPECT_EQ(UndoCount(), steps);
    if (focused != nullptr) {
        focused->Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ArrowKeysMoveNothing,
                         ::testing::Values(StillCase{"AtACountWithinTheSubset", Where::kLaterCount, false},
                                           StillCase{"InPrintLayout", Where::kPrintLayout, false},
                                           StillCase{"WithControlHeld", Where::kControlHeld, true},
                                           StillCase{"WithShiftHeld", Where::kShiftHeld, true},
                                           StillCase{"InATextField", Where::kTextField, true}),
                         [](const ::testing::TestParamInfo<StillCase>& info) { return info.param.name; });

// In form mode the keys and the flip commands work on the selected forms, with the performers
// standing on them; each is one undo step.
class FormsMode : public FrameKeys {
protected:
    void SetUp() override {
        FrameKeys::SetUp();
        Command(cdz::kToolFormLine);
        Stroke(VECTOR2(-4.0f, 1.0f), VECTOR2(2.0f, 3.0f));
        ASSERT_EQ(Forms().size(), 1u);
        _line = Forms().front();
        _seated = SeatPerformers(*_line, 3);
        Command(cdz::kToolModeForms);
        ASSERT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeForms);
        Command(cdz::kCmdSelectAll);
        ASSERT_EQ(DrillSetListSingleton::GetInstance()->GetFormSelection().GetFormCount(), 1);
        _startSteps = UndoCount();
        _start = DrillFileBytes();
        _ends = Ends();
    }
    // The line's two end dots.
    std::pair<VECTOR3, VECTOR3> Ends() const {
        const auto& dots = _line->GetDotList();
        return {dots.front()->GetPosition()->GetPosition(), dots.back()->GetPosition()->GetPosition()};
    }

    std::shared_ptr<Form> _line;
    std::vector<std::shared_ptr<Performer>> _seated;
    int _startSteps = 0;
    std::string _start;
    std::pair<VECTOR3, VECTOR3> _ends;
};

TEST_F(FormsMode, ArrowKeysMoveTheSelectedFormsAndTheirPerformers) {
    EXPECT_TRUE(Key(WXK_RIGHT));
    EXPECT_TRUE(Key(WXK_UP));
    const auto [first, last] = Ends();
    EXPECT_NEAR(first[0], _ends.first[0] + Tenth(0), 1e-4f);
    EXPECT_NEAR(first[1], _ends.first[1] + Tenth(1), 1e-4f);
    EXPECT_NEAR(last[0], _ends.second[0] + Tenth(0), 1e-4f);
    EXPECT_NEAR(last[1], _ends.second[1] + Tenth(1), 1e-4f);
    ExpectOnTheirDots(*_line);
    EXPECT_EQ(UndoCount(), _startSteps + 2);
    ExpectExactUndoRedo(_startSteps, _start);
}

struct FlipCase {
    const char* name;
    int command;
    int axis;
};

class FormsModeFlip : public FormsMode, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FormsModeFlip, MirrorsTheFormsAboutTheirMiddle) {
    const FlipCase& c = GetParam();
    Command(c.command);
    const auto [first, last] = Ends();
    const int a = c.axis;
    const int b = 1 - a;
    // The ends swap places along the axis and keep their other co-ordinate.
    const float middle = (_ends.first[a] + _ends.second[a]) / 2;
    EXPECT_NEAR(first[a], 2 * middle - _ends.first[a], 1e-4f);
    EXPECT_NEAR(first[b], _ends.first[b], 1e-4f);
    EXPECT_NEAR(last[a], 2 * middle - _ends.second[a], 1e-4f);
    EXPECT_NEAR(last[b], _ends.second[b], 1e-4f);
    ExpectOnTheirDots(*_line);
    EXPECT_EQ(UndoCount(), _startSteps + 1);
    ExpectExactUndoRedo(_startSteps, _start);
}

INSTANTIATE_TEST_SUITE_P(Axes, FormsModeFlip,
                         ::testing::Values(FlipCase{"Horizontal", cdz::kCmdFlipHorizontal, 0},
                                           FlipCase{"Vertical", cdz::kCmdFlipVertical, 1}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) { return info.param.name; });

TEST_F(FrameKeys, FollowingStartsWithTheSelectionsFirstPerformer) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    auto a = list->AddNewPerformer(2.0f, 1.0f, PerformerModels::kMaleModelName);
    auto b = list->AddNewPerformer(-4.0f, -2.0f, PerformerModels::kMaleModelName);
    list->SelectPerformer(a->GetName(), true);
    Toggle(cdz::kCmdToggleFollowPerformer);
    ASSERT_TRUE(list->IsFollowingPerformer());
    EXPECT_EQ(list->GetFollowedPerformer(), a);
    Toggle(cdz::kCmdToggleFollowPerformer);
    EXPECT_FALSE(list->IsFollowingPerformer());

    list->SelectPerformer(b->GetName(), true);
    Toggle(cdz::kCmdToggleFollowPerformer);
    EXPECT_TRUE(list->IsFollowingPerformer());
    EXPECT_EQ(list->GetFollowedPerformer(), b);
    // Without a selection it keeps the one it followed.
    Toggle(cdz::kCmdToggleFollowPerformer);
    list->ClearSelection();
    Toggle(cdz::kCmdToggleFollowPerformer);
    EXPECT_EQ(list->GetFollowedPerformer(), b);
}

TEST_F(FrameKeys, PaperModeShowsOnTheOpenDisplayOptions) {
    Command(cdz::kToolDisplayOptions);
    auto* panel = ActivePanel<ToolDOPanel>();
    ASSERT_NE(panel, nullptr);
    DisplaySettings& shown = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    ASSERT_EQ(&shown, &GlobalSettings::Instance()->GetDisplaySettings(0));
    ASSERT_EQ(shown.GetCanvasTextureType(), ToolDOPanel::kIdCanvasField);
    for (int type : {ToolDOPanel::kIdCanvasPaper, ToolDOPanel::kIdCanvasField}) {
        Toggle(cdz::kCmdTogglePaperMode);
        ASSERT_EQ(shown.GetCanvasTextureType(), type);
        EXPECT_EQ(panel->GetCanvasRadio(0, 1)->GetValue(), type == ToolDOPanel::kIdCanvasPaper);
        EXPECT_EQ(panel->GetCanvasRadio(0, 0)->GetValue(), type == ToolDOPanel::kIdCanvasField);
    }
}

}  // namespace
}  // namespace cdz::test
