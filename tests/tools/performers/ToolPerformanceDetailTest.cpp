/*
 * Checks how the performance detail panel and its canvas handle write count events for the
 * selected performers: facings, marching technique and equipment, along with step timing. The
 * fixture adds a set, makes four performers, opens the tool and selects them all. Most tests mark
 * a range of counts, press a compass button or call a radio handler, and then look up the event
 * expected at a performer's set and count. Snapshots of the drill's bytes show whether undo and
 * redo restore it, or whether nothing changed. The handle tests press and drag on the canvas
 * instead, and end in a release or in a lost capture.
 */
#include "PerformerToolFrame.h"
#include "foundation/Ids.h"

#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CountEventState.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CountControl.h"
#include "motion/MotionControl.h"
#include "performers/PerformerSetData.h"
#include "timeline/PanelTimeline.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrlFloat.h"
#include "tools/performers/ToolPDPanel.h"
#include "tools/performers/ToolPerformanceDetail.h"
#include "foundation/Misc.h"
#include "view/EquipmentTexture.h"

#include <wx/choice.h>
#include <wx/listbox.h>

namespace {

class PerformanceDetail : public cdz::test::PerformerToolFrame {
protected:
    void SetUp() override {
        PerformerToolFrame::SetUp();
        Sets()->AddNewSet(8, -1, false, true);
        AddRow(4);
        _panel = Open<ToolPDPanel>(820);
        ASSERT_NE(_panel, nullptr);
        Select({"1", "2", "3", "4"});
        _panel->UpdateToolDisplay();
    }
    std::shared_ptr<Performer> P(const char* name) { return List()->GetPerformerByName(name); }
    // Returns null when the performer has no event of that type at that count, so a test can
    // assert on it before the cast. The two calls on the control take type and count in opposite
    // order, and both are ints, so a swap would still compile.
    CountEvent* EventAt(const char* name, int set, int count, int type) {
        CountControl* control = P(name)->GetSetData(set)->GetMotionControl()->GetCountControl();
        return control->HasCountEvent(type, count) ? control->GetCountEventAt(count, type) : nullptr;
    }
    // Calls the panel's handlers directly and picks one by id: 1720 and up is marching technique,
    // 1021 to 1026 step timing, and the rest, such as 0 and 1704, facing type.
    void Radio(int id) {
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        if (id >= 1720) _panel->OnRadioMarchingTechnique(event);
        else if (id >= 1021 && id <= 1026) _panel->OnRadioStepTiming(event);
        else _panel->OnRadioFacingType(event);
    }
    // Presses the facing handle with "2" and "3" selected and drags it, without the release.
    void DragTheHandle(std::string& before) {
        // Start and end are the same position, so nothing ripples and each selected performer gets
        // the facing at count 0.
        ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 0), SetCountPosition(1, 0, 0));
        Select({"2", "3"});
        _panel->UpdateToolDisplay();
        Canvas()->display();
        auto* tool = dynamic_cast<ToolPerformanceDetail*>(ToolSingleton::Instance()->GetActiveTool());
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        // ASSERT also demands a void function, which is why the snapshot goes back through the
        // parameter.
        ASSERT_NE(tool, nullptr);
        const VECTOR2 handle = tool->GetRotateWidget().GetHandle();
        // Taken before the press, since the drag itself already changes the drill.
        before = Bytes();
        Press(handle[0], handle[1]);
        DragTo(1.0f, -3.0f);
        DragTo(1.0f, -4.0f);
    }
    ToolPDPanel* _panel = nullptr;
};

TEST_F(PerformanceDetail, ACompassButtonRipplesFacingsOverTheRangeAsOneUndoStep) {
    ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 1), SetCountPosition(1, 0, 7));
    // An event already at the first performer's count comes back with undo.
    P("1")->AddCountEvent(1, 1, new CEAngleUpperBody(45.0f, 0));
    const std::string before = Bytes();
    Click(wxWindow::FindWindowById(1004, _panel));  // middle right: 90 degrees
    // Four performers leave three gaps over the six counts from 1 to 7, so each starts two counts
    // after the one before: 1, 3, 5, 7.
    const int counts[] = {1, 3, 5, 7};
    const char* names[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        auto* event = dynamic_cast<CEAngleUpperBody*>(EventAt(names[i], 1, counts[i], 1700));
        ASSERT_NE(event, nullptr) << names[i];
        EXPECT_EQ(event->angle, 90.0f);
        EXPECT_EQ(event->facingType, 0);
    }
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    ExpectUndoRedo(before);
}

TEST_F(PerformanceDetail, TheRippleSpansTheTimelinesRangeWhichHoldsItsCountsWhileTheToolIsOpen) {
    // A reference to the timeline's own range: what the test marks here is what the tool reads,
    // with no call to SetRange.
    SetCountRange& range = _frame->GetPanelTimeline()->GetPlaybackRange();
    // Opening collapsed the range onto the current position.
    EXPECT_EQ(range.GetStart(), SetCountPosition(1, 0, 0));
    EXPECT_EQ(range.GetEnd(), SetCountPosition(1, 0, 0));
    EXPECT_FALSE(range.IsKeepCounts());
    EXPECT_FALSE(range.IsUnordered());

    // Marked on the timeline, end first.
    range.SetActiveEnd(1);
    range.SetActivePosition(1, 6, 0);
    range.SetActiveEnd(0);
    range.SetActivePosition(1, 0, 0);
    Click(wxWindow::FindWindowById(1004, _panel));
    const char* names[] = {"1", "2", "3", "4"};
    // Six counts over three gaps put the performers at 0, 2, 4 and 6.
    for (int i = 0; i < 4; ++i) EXPECT_NE(EventAt(names[i], 1, 2 * i, 1700), nullptr) << names[i];

    // Switching to the default tool closes this one, and the range must then hold its counts
    // again.
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_TRUE(range.IsKeepCounts());
}

TEST_F(PerformanceDetail, ThreeOverThreeCountsCarryHalfACountAsDelay) {
    Select({"1", "2", "3"});
    ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 2), SetCountPosition(1, 0, 5));
    Click(wxWindow::FindWindowById(1014, _panel));  // lower bottom middle: 0 degrees
    // Three performers leave two gaps over the three counts from 2 to 5, so 1.5 counts each. The
    // second is due at 3.5, which is stored as an event at count 3 with a delay of 0.5, and the
    // third falls on 5 exactly.
    ASSERT_NE(EventAt("2", 1, 3, 1701), nullptr);
    EXPECT_FLOAT_EQ(EventAt("2", 1, 3, 1701)->GetDelay(), 0.5f);
    EXPECT_NE(EventAt("3", 1, 5, 1701), nullptr);
}

TEST_F(PerformanceDetail, FacingTypeAndMarchingRadiosWriteOnlyOnAChange) {
    ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 0), SetCountPosition(1, 0, 6));
    Radio(0);
    EXPECT_EQ(Stack()->GetUndoCount(), 0) << "the facing type shown already";
    Radio(1704);
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    // Over counts 0 to 6 the step is 2, so the third performer's event is at count 4.
    auto* facing = dynamic_cast<CEAngleUpperBody*>(EventAt("3", 1, 4, 1700));
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->facingType, 1704);
    // The first performer's event sits at count 0, so the panel has to stand there with only that
    // performer selected to show 1704.
    Sets()->SetCurrentSetAndCount(1, 0);
    Select({"1"});
    _panel->UpdateToolDisplay();
    EXPECT_TRUE(_panel->GetRadio(1704)->GetValue());

    Select({"1", "2", "3", "4"});
    // Marked again because a refresh after a move drops the marked range, and the position was set
    // above.
    ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 0), SetCountPosition(1, 0, 6));
    const std::string before = Bytes();
    Radio(1721);
    // The second performer's turn comes at 6 / 3 = 2, a whole count, so its delay is 0.
    auto* style = dynamic_cast<CEMarchingTechnique*>(EventAt("2", 1, 2, 1706));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->style, 1721);
    EXPECT_EQ(style->GetDelay(), 0.0f);
    ExpectUndoRedo(before);
}

TEST_F(PerformanceDetail, StepTimingIsSetWithoutAnUndoRecord) {
    Radio(1025);
    EXPECT_EQ(P("2")->GetSetData(1)->GetMotionControl()->GetStepTimingOfSubset(0), 2.0f);
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
    Select({"1"});
    // Written to the performer directly, then shown by the refresh: the spin control takes 1.25
    // and the radio for other timings is the one set.
    P("1")->SetStepTiming(1, 0, 1.25f);
    _panel->UpdateToolDisplay();
    EXPECT_FLOAT_EQ(_panel->GetStepTimingSpin()->GetValue(), 1.25f);
    EXPECT_TRUE(_panel->GetRadio(ToolPDPanel::ID_TIMING_OTHER)->GetValue());
}

TEST_F(PerformanceDetail, AnEmptySelectionDisablesThePanelAndChangesNothing) {
    Select({});
    _panel->UpdateToolDisplay();
    EXPECT_FALSE(_panel->GetUpperActions()->IsEnabled());
    EXPECT_EQ(_panel->GetFacingType(), 0);
    EXPECT_EQ(_panel->GetMarchingTechnique(), 1720);
    const std::string before = Bytes();
    // The compass button is pressed although nobody is selected, so the handler itself has to cope
    // with an empty selection and leave no undo record.
    Click(wxWindow::FindWindowById(1004, _panel));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both snapshots in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
}

TEST_F(PerformanceDetail, MaleSelectionsOfferTheThreePoses) {
    EXPECT_EQ(_panel->GetUpperActions()->GetCount(), 3u);
    EXPECT_EQ(_panel->GetUpperActions()->GetString(1), "Playing");
}

// Equipment reads readable names; what is chosen and shown again is the entry behind the text.
TEST_F(PerformanceDetail, TheEquipmentChoiceShowsReadableNamesAndKeepsTheEntry) {
    wxChoice* choice = _panel->GetEquipmentChoice();
    ASSERT_GT(choice->GetCount(), 1u);
    int tenor = wxNOT_FOUND;
    for (unsigned int i = 0; i < choice->GetCount(); ++i) {
        // Each entry carries a pointer to its equipment as untyped client data, so the cast holds
        // only while the panel stores that type. The visible text is derived from the name:
        // "tenorDrums" becomes "Tenor Drums".
        const auto* entry = static_cast<EquipmentTexture*>(choice->GetClientData(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(choice->GetString(i), cdz::misc::ReadableName(entry->GetName()));
        if (entry->GetName() == "tenorDrums") tenor = static_cast<int>(i);
    }
    ASSERT_NE(tenor, wxNOT_FOUND);
    EXPECT_EQ(choice->GetString(tenor), "Tenor Drums");
    const int id = static_cast<EquipmentTexture*>(choice->GetClientData(tenor))->GetId();

    // Setting the selection sends no event, so the handler is called next to store the choice.
    choice->SetSelection(tenor);
    wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
    _panel->OnChoiceEquipment(pick);
    ASSERT_NE(P("1")->GetEventState()->GetEquipmentChange(), nullptr);
    EXPECT_EQ(P("1")->GetEventState()->GetEquipmentChange()->equipment, id);
    // Moves the control off the chosen entry, so that the refresh has to find it again from the
    // performers' events.
    choice->SetSelection(0);
    _panel->UpdateToolDisplay();
    EXPECT_EQ(choice->GetSelection(), tenor);
}

TEST_F(PerformanceDetail, DraggingTheHandleTurnsTheSelectionAndReleasingMakesOneStep) {
    std::string before;
    ASSERT_NO_FATAL_FAILURE(DragTheHandle(before));
    Release(1.0f, -4.0f);
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    // The range is a single position, so performer "3" has its facing at count 0 too, not at a
    // later one.
    auto* facing = dynamic_cast<CEAngleUpperBody*>(EventAt("3", 1, 0, 1700));
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->facingType, 0);
    ExpectUndoRedo(before);
}

TEST_F(PerformanceDetail, AHandleDragWhoseCaptureIsLostLeavesTheDrillAsBefore) {
    std::string before;
    ASSERT_NO_FATAL_FAILURE(DragTheHandle(before));
    ASSERT_FALSE(Bytes() == before) << "the drag shows its facing before the release";
    // The system sends this event when a window loses the mouse without a button release. It has
    // to end the drag and put back the facings shown so far.
    wxMouseCaptureLostEvent lost(Canvas()->GetId());
    lost.SetEventObject(Canvas());
    Canvas()->GetEventHandler()->ProcessEvent(lost);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
    // The button may still come up after the capture is gone. By then no drag is running, so the
    // release must not write the facing or record a step.
    Release(1.0f, -4.0f);
    EXPECT_TRUE(Bytes() == before) << "a release after the lost capture";
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
}

// The handle turns with the upper body's compass and stays where it is for the lower body's.
TEST_F(PerformanceDetail, TheHandleTurnsWithTheUpperBodysCompassOnly) {
    auto* tool = dynamic_cast<ToolPerformanceDetail*>(ToolSingleton::Instance()->GetActiveTool());
    ASSERT_NE(tool, nullptr);
    // Backwards, so that each button's angle differs from the one before it.
    for (int id = ToolPDPanel::ID_LOWER_LAST; id >= ToolPDPanel::ID_UPPER_FIRST; --id) {
        const double before = tool->GetRotateWidget().GetAngle();
        Click(wxWindow::FindWindowById(id, _panel));
        // The loop runs down through the lower body's ids and then the upper body's. A lower id
        // must leave the angle read just before the click, while an upper one must set that
        // button's own angle, such as 90 for 1004.
        const double expected = id <= ToolPDPanel::ID_UPPER_LAST ? ToolPDPanel::GetCompassAngle(id) : before;
        EXPECT_DOUBLE_EQ(tool->GetRotateWidget().GetAngle(), expected) << id;
    }
}

// A ripple spans the marked range until the user moves: then it starts over where the user stands.
TEST_F(PerformanceDetail, MovingStartsTheRippleRangeOverAtTheNewPosition) {
    ToolPerformanceDetail::SetRange(SetCountPosition(1, 0, 1), SetCountPosition(1, 0, 7));
    // A refresh without a move must keep the marked range, as the two checks on it show.
    _panel->UpdateToolDisplay();
    SetCountPosition start, end;
    ToolPerformanceDetail::GetRange(&start, &end);
    EXPECT_EQ(start, SetCountPosition(1, 0, 1));
    EXPECT_EQ(end, SetCountPosition(1, 0, 7));
    Sets()->SetCurrentSetAndCount(1, 3);
    // The position differs from the last one shown, so this refresh collapses the range: both ends
    // become set 1, count 3.
    _panel->UpdateToolDisplay();
    ToolPerformanceDetail::GetRange(&start, &end);
    EXPECT_EQ(start, Sets()->GetCurrentPosition());
    EXPECT_EQ(end, Sets()->GetCurrentPosition());
    EXPECT_EQ(start.count, 3);
}

}  // namespace
