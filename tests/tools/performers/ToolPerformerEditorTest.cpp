/*
 * Checks the panel that edits the selected performers one at a time or together. The arrows step
 * an index through the selection, and typed names and labels go only to the performer at that
 * index. A marker colour or a chair goes to the whole selection, while equipment reaches only
 * those who share the current performer's model. To tell these apart, the fixture mixes three
 * musicians with one guard member and selects just the musicians at first.
 */
#include "PerformerToolFrame.h"

#include "widgets/CdzTextCtrl.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "tools/performers/ToolPEPanel.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/treectrl.h>

namespace {

class PerformerEditor : public cdz::test::PerformerToolFrame {
protected:
    void SetUp() override {
        PerformerToolFrame::SetUp();
        // Each entry gives an id, a name and two levels of grouping, so the tree reads Battery,
        // Drums, Snare. One item for each model keeps the expected counts exact.
        UseEquipment({{1801, "Snare", "Battery", "Drums"}, {2001, "Flag", "Guard", "Silks"}});
        AddRow(3);
        // Adds performer "4", the guard member, who stays outside the fixture's selection.
        AddRow(1, true);
        _panel = Open<ToolPEPanel>(825);
        ASSERT_NE(_panel, nullptr);
        Select({"1", "2", "3"});
        _panel->UpdateToolDisplay();
    }
    std::shared_ptr<Performer> P(const char* name) { return List()->GetPerformerByName(name); }
    ToolPEPanel* _panel = nullptr;
};

TEST_F(PerformerEditor, ANewPerformerShowsTheDefaultsAndTheArrowsWrap) {
    EXPECT_EQ(_panel->GetChairChoice()->GetStringSelection(), "1st");
    EXPECT_EQ(_panel->GetAbilityChoice()->GetStringSelection(), "5 - Strong");
    EXPECT_EQ(_panel->GetColourPicker()->GetColour(), *wxBLACK);
    EXPECT_EQ(_panel->GetCurrentIndex(), 0);
    // Stepping back from index 0 of three wraps to 2, and stepping on from there returns to 0.
    Click(_panel->GetPreviousButton());
    EXPECT_EQ(_panel->GetCurrentIndex(), 2);
    Click(_panel->GetNextButton());
    EXPECT_EQ(_panel->GetCurrentIndex(), 0);
    Select({"2"});
    _panel->UpdateToolDisplay();
    EXPECT_EQ(_panel->GetCurrentIndex(), 0) << "the index follows the smaller selection";
}

TEST_F(PerformerEditor, TypingRenamesOnlyTheCurrentPerformerAndKeepsItsNumber) {
    Click(_panel->GetNextButton());
    // No event is sent by hand: setting the text alone must reach performer "2", where the arrow
    // led.
    _panel->GetNameText()->SetValue("Ana");
    _panel->GetLabelText()->SetValue("T1");
    EXPECT_EQ(P("2")->GetDisplayName(), "Ana");
    EXPECT_EQ(P("2")->GetTag(), "T1");
    EXPECT_EQ(P("2")->GetName(), "2");
    EXPECT_EQ(P("1")->GetDisplayName(), "");
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
}

TEST_F(PerformerEditor, AMarkerColourForTheSelectionIsOneUndoStep) {
    // Gives "2" a colour unlike the others, so undo can't pass by painting everyone the same.
    P("2")->SetMarkerColour(wxColour(0, 0, 255));
    const std::string before = Bytes();
    wxColourPickerEvent red(_panel->GetColourPicker(), _panel->GetColourPicker()->GetId(), wxColour(255, 0, 0));
    _panel->GetColourPicker()->GetEventHandler()->ProcessEvent(red);
    for (const char* name : {"1", "2", "3"}) EXPECT_EQ(P(name)->GetMarkerColour(), wxColour(255, 0, 0)) << name;
    EXPECT_EQ(P("4")->GetMarkerColour(), *wxBLACK);
    EXPECT_EQ(Stack()->GetUndoCount(), 1);
    ExpectUndoRedo(before);
    // ExpectUndoRedo ends with the change redone, so one more undo is needed to see the former
    // colours.
    Stack()->Undo();
    EXPECT_EQ(P("2")->GetMarkerColour(), wxColour(0, 0, 255)) << "each its own former colour";
}

TEST_F(PerformerEditor, EquipmentChangesOnlyPerformersOfTheCurrentModel) {
    // "1" comes first and so is the current performer, which makes the musician's model count. "4"
    // stands between two musicians and has to be skipped without stopping the change for "2".
    Select({"1", "4", "2"});
    _panel->UpdateToolDisplay();
    wxTreeCtrl* tree = _panel->GetEquipmentTree();
    EXPECT_EQ(tree->GetCount(), 3u) << "Battery, Drums, Snare: no guard equipment for a musician";
    wxTreeItemIdValue cookie;
    const wxTreeItemId battery = tree->GetFirstChild(tree->GetRootItem(), cookie);
    // Battery is only a group, with no equipment to change to, so the button stays disabled until
    // the leaf, Snare, is selected.
    tree->SelectItem(battery);
    EXPECT_FALSE(_panel->GetChangeButton()->IsEnabled());
    const wxTreeItemId drums = tree->GetFirstChild(battery, cookie);
    tree->SelectItem(tree->GetFirstChild(drums, cookie));
    EXPECT_TRUE(_panel->GetChangeButton()->IsEnabled());
    Click(_panel->GetChangeButton());
    EXPECT_EQ(P("1")->GetInstrument(), "Snare");
    EXPECT_EQ(P("2")->GetInstrument(), "Snare");
    EXPECT_EQ(P("4")->GetInstrument(), "") << "the guard member keeps hers";
    EXPECT_EQ(_panel->GetPrimaryEquipmentText()->GetValue(), "Snare");

    _panel->GetChairChoice()->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, _panel->GetChairChoice()->GetId());
    chosen.SetEventObject(_panel->GetChairChoice());
    _panel->GetChairChoice()->GetEventHandler()->ProcessEvent(chosen);
    // Unlike the equipment, the chair isn't tied to a model, so the guard member gets it as well.
    EXPECT_EQ(P("4")->GetChair(), "Soloist") << "the chair reaches everyone";
}

}  // namespace
