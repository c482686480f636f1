/*
 * Drives the panel that reorders the selected performers, feeding it the events a user would cause
 * and reading the order back from both the panel's list and the selection itself. The fixture
 * makes six performers named "1" to "6" and tags them "a" to "f", so that an order reads as a
 * short string. A test first shows a selection, which takes a refresh of the panel after the
 * selection changes, then presses a button or slides. The button cases run through one
 * parametrised test, while moves, slides and form sorting have their own.
 */
#include "PerformerToolFrame.h"

#include "widgets/CdzTextCtrl.h"
#include "forms/FormLine.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSet.h"
#include "widgets/mySkinSliderHorz.h"
#include "tools/performers/ToolOPanel.h"

#include <wx/listbox.h>

namespace {

// The values are the indices handed to the panel's GetButton, so they must follow its numbering.
// The test that looks at all buttons counts from the first value to the last, so a new button
// belongs between them or that loop must change.
enum OrderButton { kMoveUp, kMoveDown, kRemove, kSortByForm, kSortHorizontal, kSortVertical, kReverse, kABStraight, kABLoop };

class OrderingTool : public cdz::test::PerformerToolFrame {
protected:
    void SetUp() override {
        PerformerToolFrame::SetUp();
        AddRow(6);
        for (int i = 1; i <= 6; ++i) {
            // The tag is a letter counted from the name: 1 gives "a" and 6 gives "f". Names and
            // tags differ, so a list showing names instead of tags would fail.
            List()->GetPerformerByName(std::to_string(i))->SetTag(std::string(1, char('a' + i - 1)));
        }
        _panel = Open<ToolOPanel>(809);
        ASSERT_NE(_panel, nullptr);
    }
    void Press(OrderButton button) { Click(_panel->GetButton(button)); }
    void Pick(const char* tag) {
        _panel->GetList()->SetStringSelection(tag);
        // Setting the selection in code sends no event in wxWidgets, so the handler runs only
        // because the event is sent by hand. Slide does the same for the slider.
        wxCommandEvent event(wxEVT_LISTBOX, _panel->GetList()->GetId());
        event.SetEventObject(_panel->GetList());
        _panel->GetList()->GetEventHandler()->ProcessEvent(event);
    }
    void Slide(int value) {
        _panel->GetSlider()->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, _panel->GetSlider()->GetId());
        event.SetInt(value);
        event.SetEventObject(_panel->GetSlider());
        _panel->GetSlider()->GetEventHandler()->ProcessEvent(event);
    }
    std::string Order() {
        std::string order;
        for (unsigned i = 0; i < _panel->GetList()->GetCount(); ++i) order += _panel->GetList()->GetString(i);
        return order;
    }
    // Reads the tags from the performer list rather than from the panel, which shows whether a
    // change reached the selection and not just the widget.
    std::string SelectionOrder() {
        std::string order;
        PerformerGroup* selection = List()->GetSelection(true);
        for (int i = 0; i < selection->GetCount(); ++i) order += selection->GetPerformerAt(i)->GetTag();
        return order;
    }
    void Show(std::initializer_list<const char*> names) {
        Select(names);
        _panel->UpdateToolDisplay();
    }
    ToolOPanel* _panel = nullptr;
};

TEST_F(OrderingTool, AnEmptySelectionDisablesEveryButtonAndStillNamesThePickedGroup) {
    List()->SetPickedName("Trumpets");
    Show({});
    EXPECT_EQ(_panel->GetList()->GetCount(), 0u);
    for (int b = kMoveUp; b <= kABLoop; ++b) EXPECT_FALSE(_panel->GetButton(b)->IsEnabled()) << b;
    EXPECT_EQ(_panel->GetGroupName()->GetValue(), "Trumpets");
}

TEST_F(OrderingTool, MovesKeepTheMovedEntryChosenAndTheEndsDisableTheirButton) {
    Show({"1", "2", "3", "4"});
    EXPECT_EQ(Order(), "abcd");
    EXPECT_FALSE(_panel->GetButton(kMoveUp)->IsEnabled()) << "nothing chosen in the list";
    Pick("c");
    Press(kMoveUp);
    // "c" moves from third to second place in "abcd". With a neighbour on both sides it can go
    // either way, so both buttons stay enabled.
    EXPECT_EQ(SelectionOrder(), "acbd");
    EXPECT_EQ(_panel->GetList()->GetStringSelection(), "c");
    EXPECT_TRUE(_panel->GetButton(kMoveUp)->IsEnabled());
    EXPECT_TRUE(_panel->GetButton(kMoveDown)->IsEnabled());
    Pick("a");
    EXPECT_FALSE(_panel->GetButton(kMoveUp)->IsEnabled());
    Pick("d");
    EXPECT_FALSE(_panel->GetButton(kMoveDown)->IsEnabled());
    // "d" is still the picked entry, so "acbd" loses its last letter.
    Press(kRemove);
    EXPECT_EQ(SelectionOrder(), "acb");
    EXPECT_EQ(List()->GetPerformerCount(), 6) << "removed from the selection only";
    EXPECT_EQ(Stack()->GetUndoCount(), 0);
}

struct OrderCase {
    const char* name;
    std::vector<const char*> selection;
    OrderButton button;
    const char* expected;
};

class OrderingButtons : public OrderingTool, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderingButtons, ReorderTheSelectionAndTheList) {
    Select({});
    // Performers are added one by one to give the selection the order of the case: {"2", "1"} has
    // to start as "ba".
    for (const char* name : GetParam().selection) List()->SelectPerformer(name, false);
    _panel->UpdateToolDisplay();
    Press(GetParam().button);
    EXPECT_EQ(SelectionOrder(), GetParam().expected);
    EXPECT_EQ(Order(), GetParam().expected);
}

// The A/B cases split the row by turns: of "abcdef", the A half is "ace" and the B half "bdf".
// Straight puts B after A in the same direction, and loop runs B backwards, giving "ace" and
// "fdb". With five the halves are "ace" and "bd", so the loop ends in "db".
INSTANTIATE_TEST_SUITE_P(
    Buttons, OrderingButtons,
    ::testing::Values(OrderCase{"Reverse", {"1", "2", "3"}, kReverse, "cba"},
                      OrderCase{"StraightOfSix", {"1", "2", "3", "4", "5", "6"}, kABStraight, "acebdf"},
                      OrderCase{"LoopOfSix", {"1", "2", "3", "4", "5", "6"}, kABLoop, "acefdb"},
                      OrderCase{"LoopOfFive", {"1", "2", "3", "4", "5"}, kABLoop, "acedb"},
                      OrderCase{"StraightOfTwoStays", {"2", "1"}, kABStraight, "ba"},
                      OrderCase{"Horizontal", {"3", "1", "2"}, kSortHorizontal, "abc"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(OrderingTool, SlidingRotatesFromWhereTheLastSlideLeftOff) {
    Show({"1", "2", "3", "4"});
    Slide(2);
    EXPECT_EQ(SelectionOrder(), "cdab");
    // Only the difference from the last place is turned: from 2 to 3, "cdab" moves on by one to
    // "dabc". Turning by the full 3 would give "bcda".
    Slide(3);
    EXPECT_EQ(SelectionOrder(), "dabc");
    Slide(0);
    EXPECT_EQ(SelectionOrder(), "abcd");
    // A selection shorter than the slider's place puts the slider back to 0.
    Slide(4);
    Show({"1", "2"});
    EXPECT_EQ(_panel->GetSlider()->GetValue(), 0);
    Slide(1);
    EXPECT_EQ(SelectionOrder(), "ba");
}

TEST_F(OrderingTool, SortByFormTakesFormsInOrderThenTheRest) {
    int subset = 0;
    Sets()->GetCurrentSet(&subset);
    DrillSet* set = Sets()->GetDrillSetAt(-1);
    auto first = std::make_shared<FormLine>();
    first->SetEndPoint(VECTOR2(0, 2), 0);
    first->SetEndPoint(VECTOR2(2, 2), 1);
    first->Initialize(true);
    first->SetDotCount(2);
    set->AddForm(first);
    auto second = std::make_shared<FormLine>();
    second->SetEndPoint(VECTOR2(0, -2), 0);
    second->SetEndPoint(VECTOR2(2, -2), 1);
    second->Initialize(true);
    second->SetDotCount(2);
    set->AddForm(second);
    // The dots are filled out of name order: the first line holds "d" then "b", the second "e"
    // then "a". Performer "6" stands on neither.
    ASSERT_TRUE(first->PlacePerformerAt("4", 0));
    ASSERT_TRUE(first->PlacePerformerAt("2", 1));
    ASSERT_TRUE(second->PlacePerformerAt("5", 0));
    ASSERT_TRUE(second->PlacePerformerAt("1", 1));
    // Placing forms hands them to the form tools: the ordering tool is opened again.
    _panel = Open<ToolOPanel>(809);
    ASSERT_NE(_panel, nullptr);
    // The selection starts as "afbde", so neither its own order nor the alphabet can pass for the
    // sorted result.
    Show({"1", "6", "2", "4", "5"});
    Press(kSortByForm);
    EXPECT_EQ(SelectionOrder(), "dbeaf");
}

}  // namespace
