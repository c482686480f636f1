/*
 * Drives the groups panel through its own widgets and checks what happens to the performer list,
 * the active tool and the undo stack. The fixture opens the panel over six performers; tests then
 * select performers, create groups through the Create button and compare member names. Permanent
 * groups are looked up in the performer list, set-specific ones in what ToolGroups::GetSetGroups()
 * returns, so a group found in one place is not expected in the other. Undo checks take Bytes()
 * just before an action and hand that snapshot to ExpectUndoRedo() after it.
 */
#include "OwnDisplay.h"
#include "PerformerToolFrame.h"

#include "widgets/CdzTextCtrl.h"
#include "foundation/DrillListener.h"
#include "forms/FormLine.h"
#include "performers/Group.h"
#include "sets/DrillSet.h"
#include "performers/Groups.h"
#include "performers/PerformerGroup.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myPropertiesButton.h"
#include "tools/performers/ToolGRPanel.h"
#include "tools/performers/ToolGroups.h"

#include <wx/clrpicker.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

namespace {

class GroupsPanel : public cdz::test::PerformerToolFrame {
protected:
    // The base SetUp() runs first because the helpers used here come from it. Performers 1 and 2
    // become "Snare" and 3 to 6 "Tenors", a split the tree test relies on. A failed ASSERT in
    // SetUp() keeps the test body from running, so the tests use both pointers without checking
    // them.
    void SetUp() override {
        PerformerToolFrame::SetUp();
        UseEquipment({{1801, "Snare", "Battery", "Drums"}, {1802, "Tenors", "Battery", "Drums"}});
        AddRow(6);
        for (int i = 1; i <= 6; ++i) List()->GetPerformerByName(std::to_string(i))->SetInstrument(i <= 2 ? "Snare" : "Tenors");
        _panel = Open<ToolGRPanel>(802);
        ASSERT_NE(_panel, nullptr);
        // The tool is fetched after Open(), which is what makes it the active one. Both pointers
        // are borrowed; the fixture deletes neither.
        _tool = dynamic_cast<ToolGroups*>(ToolSingleton::Instance()->GetActiveTool());
        ASSERT_NE(_tool, nullptr);
    }
    // Passing false leaves the radio button as it stands instead of choosing "permanent". Tests
    // that need both kinds therefore create the permanent groups first.
    void Create(const char* name, bool setSpecific = false) {
        if (setSpecific) {
            _panel->GetSetSpecificRadio()->SetValue(true);
        }
        // SetValue() sends a text event, which ChangeValue() would not, so the panel can enable
        // its Create button before the click.
        _panel->GetNewNameText()->SetValue(name);
        Click(_panel->GetCreateButton());
    }
    Group* Permanent(const std::string& name) { return List()->GetGroups().FindGroup(name); }
    // Names come back in group order, so comparisons check the order as well as the membership. A
    // null group gives an empty list, and a missing group then shows up as a failed comparison and
    // not as a crash.
    std::vector<std::string> Members(Group* group) {
        std::vector<std::string> names;
        for (int i = 0; group && i < group->GetCount(); ++i) names.push_back(group->GetPerformerAt(i)->GetName());
        return names;
    }
    ToolGRPanel* _panel = nullptr;
    ToolGroups* _tool = nullptr;
};

TEST_F(GroupsPanel, CreatingAPermanentGroupOfTheSelectionIsOneUndoStep) {
    // Picked out of numeric order on purpose: the new group must keep 3, 1, 5 as selected.
    Select({"3", "1", "5"});
    const std::string before = Bytes();
    Create("Front");
    ASSERT_NE(Permanent("Front"), nullptr);
    EXPECT_EQ(Members(Permanent("Front")), (std::vector<std::string>{"3", "1", "5"}));
    EXPECT_EQ(Permanent("Front")->GetColour()[3], 1.0f);
    EXPECT_EQ(_tool->GetCurrentGroup(), Permanent("Front"));
    EXPECT_TRUE(_panel->GetNewNameText()->GetValue().empty());
    EXPECT_FALSE(_panel->GetCreateButton()->IsEnabled());
    // The count covers the whole stack, so it also shows that building the row and selecting
    // performers recorded nothing.
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    ExpectUndoRedo(before);
}

TEST_F(GroupsPanel, ASetSpecificGroupLivesInTheSubsetAndUndoesWithIt) {
    Select({"2", "4"});
    const std::string before = Bytes();
    Create("Pair", true);
    Groups* setGroups = ToolGroups::GetSetGroups();
    ASSERT_NE(setGroups->FindGroup("Pair"), nullptr);
    EXPECT_EQ(Permanent("Pair"), nullptr);
    EXPECT_EQ(_panel->GetSetGroupsList()->FindString("Pair"), 0);
    ExpectUndoRedo(before);
}

TEST_F(GroupsPanel, NamesThatCannotBeUsedAreRefusedWithAMessage) {
    _prompts->AnswerMessage(wxOK);
    // No Select() has run in this test yet, and a filled-in name alone is not enough to get a
    // group made.
    Create("Nobody");
    ASSERT_EQ(_prompts->Asked().size(), 1u);
    EXPECT_EQ(_prompts->Asked()[0].message, "You must create a name for this Group");

    Select({"1"});
    Create("Front");
    // Queued ahead for the second refusal below. The successful Create("Front") needs no answer,
    // which is why the number of prompts goes only from one to two.
    _prompts->AnswerMessage(wxOK);
    Select({"2"});
    _panel->GetNewNameText()->SetValue("Front");
    EXPECT_FALSE(_panel->GetCreateButton()->IsEnabled());
    _panel->GetNewNameText()->SetValue("front");
    EXPECT_TRUE(_panel->GetCreateButton()->IsEnabled()) << "names are compared exactly";
    // ChangeValue() sends no text event, so the button stays enabled from "front" and the click
    // reaches the duplicate check behind the button. With SetValue() the button would be disabled
    // again and that second check would go untested.
    _panel->GetNewNameText()->ChangeValue("Front");
    Click(_panel->GetCreateButton());
    ASSERT_EQ(_prompts->Asked().size(), 2u);
    EXPECT_EQ(_prompts->Asked()[1].message, "A group already existis with that name, please choose another one.");
    EXPECT_EQ(Members(Permanent("Front")), std::vector<std::string>{"1"});
}

// The three steps build on each other: ExpectUndoRedo() ends in the redone state, so the group is
// still called "Back" when it is recoloured and later deleted. Each step takes a fresh snapshot,
// otherwise its undo would be compared with the state before an earlier step.
TEST_F(GroupsPanel, RenameRecolourAndDeleteAreEachUndoneToTheByte) {
    Select({"1", "2", "3"});
    Create("Front");
    std::string before = Bytes();
    _panel->GetGroupNameText()->ChangeValue("Back");
    Click(wxWindow::FindWindowById(ToolGRPanel::ID_RENAME, _panel));
    EXPECT_NE(Permanent("Back"), nullptr);
    ExpectUndoRedo(before);

    before = Bytes();
    _panel->GetColourPicker()->SetColour(wxColour(255, 0, 0));
    // Setting the colour from code changes only the control, so the event a user's choice would
    // send is built and dispatched by hand. Channels are scaled from 0..255 to 0..1, so 255, 0, 0
    // becomes 1, 0, 0 with alpha 1.
    wxColourPickerEvent changed(_panel->GetColourPicker(), _panel->GetColourPicker()->GetId(), wxColour(255, 0, 0));
    _panel->GetColourPicker()->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(Permanent("Back")->GetColour(), VECTOR4(1, 0, 0, 1));
    ExpectUndoRedo(before);

    before = Bytes();
    _panel->GetGroupTree()->SelectItem(_panel->FindTreeItem("Back"));
    EXPECT_TRUE(_panel->GetDeletePermanentButton()->IsEnabled());
    Click(_panel->GetDeletePermanentButton());
    EXPECT_EQ(Permanent("Back"), nullptr);
    EXPECT_FALSE(_tool->HasCurrentGroup());
    ExpectUndoRedo(before);
}

TEST_F(GroupsPanel, TreeItemsSelectInstrumentsUserGroupsAndWholeBranches) {
    Select({"6"});
    Create("Solo");
    wxTreeCtrl* tree = _panel->GetGroupTree();
    _panel->SelectGroupPermanent(_panel->FindTreeItem("Snare"));
    EXPECT_EQ(Members(List()->GetSelection(true)), (std::vector<std::string>{"1", "2"}));
    // An instrument's group is a copy that belongs to the tool, while "Solo" further down is the
    // list's own object and is only referred to. OwnsCurrentGroup() tells the two apart.
    EXPECT_TRUE(_tool->OwnsCurrentGroup());
    // "Drums" is the branch above both instruments, so picking it gathers the two snares and the
    // four tenors.
    _panel->SelectGroupPermanent(_panel->FindTreeItem("Drums"));
    EXPECT_EQ(Members(List()->GetSelection(true)), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    _panel->SelectGroupPermanent(_panel->FindTreeItem("Solo"));
    EXPECT_EQ(Members(List()->GetSelection(true)), std::vector<std::string>{"6"});
    EXPECT_FALSE(_tool->OwnsCurrentGroup());
    // A category's item is not a user group: deleting it does nothing.
    tree->SelectItem(_panel->FindTreeItem("Snare"));
    EXPECT_FALSE(_panel->GetDeletePermanentButton()->IsEnabled());
}

// "Select Group" of either list shows the new selection's size in the read-out.
TEST_F(GroupsPanel, SelectGroupShowsTheNewSelectedCount) {
    std::vector<wxString> readouts;
    // Keeps only the selected-count texts; other read-outs may arrive in between and would spoil
    // the check on the last entry.
    struct Listener : DrillListener {
        std::vector<wxString>* texts = nullptr;
        void OnReadoutChanged(Readout readout, const wxString& text) override {
            if (readout == Readout::SelectedCount) texts->push_back(text);
        }
    } listener;
    listener.texts = &readouts;
    Select({"1", "2", "3"});
    Create("Trio");
    Select({"4", "5"});
    Create("Pair", true);
    // Starting from all six makes each pick change the count: 6 to 3 for "Trio", then 3 to 2 for
    // "Pair".
    Select({"1", "2", "3", "4", "5", "6"});
    // Registered only now, so the selections made during preparation leave no texts behind.
    DrillListener::Add(&listener);
    _panel->GetGroupTree()->SelectItem(_panel->FindTreeItem("Trio"));
    Click(wxWindow::FindWindowById(ToolGRPanel::ID_SELECT_PERMANENT, _panel));
    ASSERT_EQ(List()->GetSelection(true)->GetCount(), 3);
    ASSERT_FALSE(readouts.empty());
    EXPECT_EQ(readouts.back(), "# Selected: 3");
    _panel->GetSetGroupsList()->SetStringSelection("Pair");
    Click(wxWindow::FindWindowById(ToolGRPanel::ID_SELECT_SET, _panel));
    DrillListener::Remove(&listener);
    ASSERT_EQ(List()->GetSelection(true)->GetCount(), 2);
    EXPECT_EQ(readouts.back(), "# Selected: 2");
}

TEST_F(GroupsPanel, SplitModeCutsTheGroupWherePickedOnTheField) {
    Select({"1", "2", "3", "4", "5", "6"});
    Create("Line");
    // The same button starts and finishes: the first click enters split mode, the second cuts at
    // the collected points and goes back to the performers mode.
    Click(wxWindow::FindWindowById(ToolGRPanel::ID_SPLIT, _panel));
    ASSERT_TRUE(_panel->IsSplitMode());
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModeGroupPicking);
    Canvas()->display();
    Press(2.5f, 0.0f);
    Release(2.5f, 0.0f);
    // A split point is the zero-based index of the last member before the cut. Point 2 therefore
    // ends "Line-1" at performer 3 and starts "Line-2" at performer 4.
    EXPECT_EQ(_tool->GetSplitPoints(), std::vector<int>{2});
    Click(wxWindow::FindWindowById(ToolGRPanel::ID_SPLIT, _panel));
    EXPECT_FALSE(_panel->IsSplitMode());
    EXPECT_EQ(ToolSingleton::Instance()->GetToolMode(), cdz::kToolModePerformers);
    EXPECT_EQ(Permanent("Line"), nullptr);
    EXPECT_EQ(Members(Permanent("Line-1")), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Members(Permanent("Line-2")), (std::vector<std::string>{"4", "5", "6"}));
}

TEST_F(GroupsPanel, TheSubsetListShowsItsGroupsThenItsFormsNewestFirst) {
    DrillSet* set = Sets()->GetDrillSetAt(1);
    std::vector<std::string> forms;
    for (int i = 0; i < 3; ++i) {
        auto line = std::make_shared<FormLine>();
        line->AddFirstDot(VECTOR3(float(i), 3.0f, 0.0f));
        set->AddForm(line);
        forms.push_back(line->GetName());
    }
    Groups* setGroups = ToolGroups::GetSetGroups();
    setGroups->AddToPerformerGroup(List()->GetPerformerByName("1"), "G1");
    setGroups->AddToPerformerGroup(List()->GetPerformerByName("2"), "G2");
    // Placing forms hands them to the form tools: the groups tool is opened again.
    _panel = Open<ToolGRPanel>(802);
    ASSERT_NE(_panel, nullptr);
    wxListBox* list = _panel->GetSetGroupsList();
    ASSERT_EQ(list->GetCount(), 5u);
    // Groups keep the order they were added in, forms are reversed. Row 3, selected below, is thus
    // forms[1].
    const std::vector<std::string> expected = {"G1", "G2", forms[2], forms[1], forms[0]};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(list->GetString(i).ToStdString(), expected[i]) << i;
    // A form is picked like a group, but the list's "Delete Group" refuses it.
    list->SetSelection(3);
    // SetSelection() sends no event, so a mouse release is dispatched to make the panel look at
    // the selected row and update its buttons.
    wxMouseEvent up(wxEVT_LEFT_UP);
    list->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(_panel->GetDeleteSetButton()->IsEnabled());
    EXPECT_TRUE(_panel->GetSelectSetButton()->IsEnabled());
}

// One click on a row of the subset's list picks it, as in any list: the row is highlighted
// and "Select Group" offered. The mouse clicks on a display of the test's own.
TEST_F(GroupsPanel, OneClickOnASubsetGroupPicksIt) {
    // The parent run only starts this same test again in a child and checks for exit code 0; the
    // child does the clicking. The string must match the suite and test name, so renaming the test
    // means changing it too.
    if (!cdz::test::IsOwnDisplayChild("CDZ_GROUPS_CLICK_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_GROUPS_CLICK_CHILD", "GroupsPanel.OneClickOnASubsetGroupPicksIt"), 0)
            << "see the child's output above";
        return;
    }
    // A permanent group picked in the tree first: picking in the other list takes over from it.
    Select({"5"});
    Create("Solo");
    Select({"1", "2"});
    Create("Pair", true);
    Select({"3", "4"});
    Create("Back", true);
    _panel->GetGroupTree()->SelectItem(_panel->FindTreeItem("Solo"));
    wxListBox* list = _panel->GetSetGroupsList();
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(_panel->GetSelectSetButton()->IsEnabled());
    // Handles pending events for at least 20 times 10 ms, giving simulated input time to arrive
    // before the next check.
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    };
    _frame->Raise();
    settle();
    ASSERT_TRUE(list->IsShownOnScreen());
    wxUIActionSimulator mouse;
    // Row 1 starts the loop and row 0 ends it, so each click has to change the selection and
    // "Pair" is the one left picked for the final check.
    for (const unsigned row : {1u, 0u}) {
        SCOPED_TRACE(row);
        // The middle of the row, as the list itself finds its rows under a point.
        int top = -1, bottom = -1;
        // Scans down the client area for the first and last y that hit the row. If those were 20
        // and 39, the click would go to y 29. When no y hits, top stays -1 and the assertion below
        // stops the test.
        for (int y = 0; y < list->GetClientSize().y; ++y) {
            if (list->HitTest(4, y) == int(row)) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0);
        const wxPoint at(list->GetClientSize().x / 2, (top + bottom) / 2);
        mouse.MouseMove(list->ClientToScreen(at));
        settle();
        mouse.MouseClick();
        settle();
        EXPECT_EQ(list->GetSelection(), int(row));
        EXPECT_TRUE(_panel->GetSelectSetButton()->IsEnabled());
        EXPECT_TRUE(_panel->GetDeleteSetButton()->IsEnabled());
    }
    // "Select Group" then selects that group's performers.
    Click(_panel->GetSelectSetButton());
    EXPECT_EQ(Members(List()->GetSelection(true)), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
