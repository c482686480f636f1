/*
 * Checks the panel that turns, lengthens, colours and re-lays the performers' labels. A label is a
 * direction and a length kept for each set and subset, so the tests change it at the current
 * position and then look at other sets and at unselected performers to see that they stayed as
 * they were. The fixture makes three performers and selects two, which leaves "3" as the one that
 * must not change. Length steps and Update All are undoable, whereas turning leaves no undo
 * record.
 */
#include "PerformerToolFrame.h"

#include "foundation/GlobalSettings.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySpinCtrl.h"
#include "forms/FormLine.h"
#include "sets/DrillSet.h"
#include "support/LogCapture.h"
#include "widgets/mySkinRadioButton.h"
#include "tools/performers/ToolPLPanel.h"

#include <wx/clrpicker.h>
#include <wx/spinctrl.h>

namespace {

class LabelTool : public cdz::test::PerformerToolFrame {
protected:
    void SetUp() override {
        PerformerToolFrame::SetUp();
        Sets()->AddNewSet(16, -1, false, true);
        AddRow(3);
        _panel = Open<ToolPLPanel>(821);
        ASSERT_NE(_panel, nullptr);
        Select({"1", "2"});
        _panel->UpdateToolDisplay();
    }
    std::shared_ptr<Performer> P(const char* name) { return List()->GetPerformerByName(name); }
    ToolPLPanel* _panel = nullptr;
};

TEST_F(LabelTool, ThePadTurnsTheSelectedLabelsAtTheCurrentSubsetOnly) {
    // Gives "1" a known length, so the test can tell that the pad changes the direction and leaves
    // the length alone.
    P("1")->SetLabelLength(25.0f, 1, 0);
    const VECTOR2 third = P("3")->GetLabelDirection(1, 0);
    const VECTOR2 later = P("1")->GetLabelDirection(2, 0);
    Click(wxWindow::FindWindowById(1003, _panel));  // middle left: 270 degrees
    EXPECT_EQ(_panel->GetRotationSpin()->GetValue(), 270);
    // A rotation of 270 comes out as the direction (1, 0), so x is checked on one performer and y
    // on the other.
    EXPECT_NEAR(P("1")->GetLabelDirection(1, 0)[0], 1.0f, 1e-5);
    EXPECT_NEAR(P("2")->GetLabelDirection(1, 0)[1], 0.0f, 1e-5);
    EXPECT_EQ(P("1")->GetLabelLength(1, 0), 25.0f) << "lengths stay";
    EXPECT_EQ(P("3")->GetLabelDirection(1, 0), third);
    EXPECT_EQ(P("1")->GetLabelDirection(2, 0), later);
    EXPECT_EQ(Stack()->GetUndoCount(), 0);

    // -90 is the same heading as 270, so the direction must still be (1, 0). The event is built by
    // hand because setting the value in code sends none.
    _panel->GetRotationSpin()->SetValue(-90);
    wxSpinEvent spin(wxEVT_SPINCTRL, ToolPLPanel::ID_ROTATION);
    spin.SetEventObject(_panel->GetRotationSpin());
    _panel->GetEventHandler()->ProcessEvent(spin);
    EXPECT_NEAR(P("1")->GetLabelDirection(1, 0)[0], 1.0f, 1e-5);
}

TEST_F(LabelTool, LengthStepsStopAtZeroAndUndoTogether) {
    P("1")->SetLabelLength(40.0f, 1, 0);
    P("2")->SetLabelLength(10.0f, 1, 0);
    std::string before = Bytes();
    // One press adds 15 to every selected label: 40 becomes 55 and 10 becomes 25.
    Click(_panel->GetControl("+"));
    EXPECT_NEAR(P("1")->GetLabelLength(1, 0), 55.0f, 1e-4);
    ExpectUndoRedo(before);
    before = Bytes();
    Click(_panel->GetControl("-"));
    Click(_panel->GetControl("-"));
    EXPECT_NEAR(P("1")->GetLabelLength(1, 0), 25.0f, 1e-4);
    // Two presses take 30 away: 55 falls to 25, while 25 goes to 10 and then stops at 0 instead of
    // reaching -5.
    EXPECT_EQ(P("2")->GetLabelLength(1, 0), 0.0f);
    // Each press is its own undo step, hence the count of 2.
    ExpectUndoRedo(before, 2);
}

TEST_F(LabelTool, UpdateAllCopiesTheCurrentLabelIntoEverySetAsOneStep) {
    Sets()->SetCurrentSetAndCount(2, 0);
    // The direction (1, 0) times the length 70 gives the vector (70, 0) that is later expected in
    // both sets.
    P("1")->SetLabelVector(VECTOR2(1, 0), 70.0f, 2, 0);
    const VECTOR2 untouched = P("2")->GetLabelVector(1, 0);
    Select({"1"});
    const std::string before = Bytes();
    Click(_panel->GetControl("Update All"));
    EXPECT_EQ(P("1")->GetLabelVector(1, 0), VECTOR2(70, 0));
    EXPECT_EQ(P("1")->GetLabelVector(2, 0), VECTOR2(70, 0));
    EXPECT_EQ(P("2")->GetLabelVector(1, 0), untouched);
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    ExpectUndoRedo(before);
}

TEST_F(LabelTool, TheSharedSettingsAreStoredAsTheUserPicksThem) {
    _panel->GetAdjustCheck()->SetValue(false);
    wxCommandEvent check(wxEVT_CHECKBOX);
    _panel->OnCheckAdjustOnForms(check);
    EXPECT_FALSE(GlobalSettings::Instance()->IsAdjustLabelsOnForms());
    wxColourPickerEvent red(_panel->GetColourPicker(), _panel->GetColourPicker()->GetId(), wxColour(255, 0, 0));
    _panel->GetColourPicker()->GetEventHandler()->ProcessEvent(red);
    // The picker's channels run from 0 to 255 and the stored ones from 0 to 1, with full alpha.
    EXPECT_EQ(GlobalSettings::Instance()->GetLabelColour(), VECTOR4(1, 0, 0, 1));
}

TEST_F(LabelTool, SideTwoRelaysOnlyTheSelectedLabelsOfTheirForm) {
    auto line = std::make_shared<FormLine>();
    // The line lies along the x axis, so its two sides differ in the sign of y. The last direction
    // check relies on that.
    line->SetEndPoint(VECTOR2(0, 0), 0);
    line->SetEndPoint(VECTOR2(2, 0), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    Sets()->GetDrillSetAt(1)->AddForm(line);
    // Performers "1" to "3" take dots 0 to 2, so the unselected "3" belongs to the same form and
    // shows whether a relay touches more than the selection.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(line->PlacePerformerAt(std::to_string(i + 1), i));
    // Placing a form hands it to the form tools: the label tool is opened again.
    _panel = Open<ToolPLPanel>(821);
    ASSERT_NE(_panel, nullptr);
    Select({"1", "2"});
    _panel->UpdateToolDisplay();
    const VECTOR2 third = P("3")->GetLabelVector(1, 0);
    // Starts listening before the first relay, so messages from both side changes are caught.
    cdz::test::LogCapture log;
    wxCommandEvent side2(wxEVT_RADIOBUTTON);
    _panel->OnRadioSide2(side2);
    EXPECT_FALSE(line->GetLabelSide());
    EXPECT_NEAR(P("1")->GetLabelLength(1, 0), 30.0f, 1e-4);
    EXPECT_NEAR(P("2")->GetLabelLength(1, 0), 30.0f, 1e-4);
    EXPECT_EQ(P("3")->GetLabelVector(1, 0), third) << "not selected";
    const VECTOR2 sideTwo = P("1")->GetLabelDirection(1, 0);
    wxCommandEvent side1(wxEVT_RADIOBUTTON);
    _panel->OnRadioSide1(side1);
    EXPECT_NEAR(P("1")->GetLabelDirection(1, 0)[1], -sideTwo[1], 1e-4) << "the other side of the line";
    EXPECT_TRUE(log.Contains("form '" + line->GetName() + "' not added to group."));
}

}  // namespace
