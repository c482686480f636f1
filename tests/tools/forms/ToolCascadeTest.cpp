/*
 * Checks how a cascade divides a selection into groups that step off or halt one after another,
 * first on the bare tool and then through its panel. The parameterized suite sets the numbers on a
 * ToolCascade, names the edit being made and compares what AdjustGroups leaves behind. The fixture
 * tests select a row, open the tool at a set, then type, tick and click in the panel and read the
 * result from the performers' hold counts. Holds turns those into one list per row, while byte
 * comparisons of the drill show what undo restores. The selection has to exist and the set be
 * current before the tool opens.
 */
#include "PathToolsFixture.h"
#include "foundation/Ids.h"

#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "tools/forms/ToolCascade.h"
#include "tools/forms/ToolCascadePanel.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <algorithm>

namespace cdz::test {

// One adjustment: the settings before it, the edit that triggers it, and the settings expected
// after it. The expect arrays use the same slots as d and a, but slot 1, the interval, serves only
// as input.
struct GroupsCase {
    // Used as the generated test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // The id of the setting just edited, then the number of performers selected and the counts in
    // the subset.
    int change, n, c;
    // departure first, interval, size, groups; arrival the same
    int d[4];
    int a[4];
    bool arrivalOn;
    int arrivalOrder;
    int expectD[4];
    int expectA[4];
};

class CascadeGroups : public ::testing::TestWithParam<GroupsCase> {};

TEST_P(CascadeGroups, AreLimitedByTheCountsAndTheSelection) {
    const GroupsCase& c = GetParam();
    ToolCascade tool;
    tool.SetDepartureFirstCount(c.d[0]);
    tool.SetDepartureInterval(c.d[1]);
    tool.SetDepartureGroupSize(c.d[2]);
    tool.SetDepartureGroupCount(c.d[3]);
    tool.SetArrivalFirstCount(c.a[0]);
    tool.SetArrivalInterval(c.a[1]);
    tool.SetArrivalGroupSize(c.a[2]);
    tool.SetArrivalGroupCount(c.a[3]);
    tool.SetCascadeArrival(c.arrivalOn);
    tool.SetArrivalOrder(c.arrivalOrder);
    // The pending change tells AdjustGroups which setting was just edited and so which others have
    // to give way; it must be set before the call, which resets it to CHANGE_NONE.
    tool.SetPendingChange(c.change);
    tool.AdjustGroups(c.n, c.c);
    EXPECT_EQ(tool.GetDepartureFirstCount(), c.expectD[0]);
    EXPECT_EQ(tool.GetDepartureGroupSize(), c.expectD[2]);
    EXPECT_EQ(tool.GetDepartureGroupCount(), c.expectD[3]);
    EXPECT_EQ(tool.GetArrivalFirstCount(), c.expectA[0]);
    EXPECT_EQ(tool.GetArrivalGroupSize(), c.expectA[2]);
    EXPECT_EQ(tool.GetArrivalGroupCount(), c.expectA[3]);
    EXPECT_EQ(tool.GetPendingChange(), ToolCascade::CHANGE_NONE);
}

// Size 5 with 3 groups of 10 performers drops to 4, because two groups of 5 would leave the last
// one empty; 4, 4 and 2 works. Ten departure groups from count 2 at interval 2 in 8 counts become
// four, at counts 2, 4, 6 and 8, and the size follows as 10 / 4 = 2. With arrival waiting, three
// groups step off at 1, 3 and 5, so the first halt moves from 5 to 7, one interval after the last
// step-off.
INSTANTIATE_TEST_SUITE_P(
    Adjustments, CascadeGroups,
    ::testing::Values(
        GroupsCase{"NewSelectionIsOneGroupEachWay", 1128, 10, 8, {1, 1, 4, 3}, {5, 1, 1, 2}, false, 1114,
                   {1, 1, 10, 1}, {5, 1, 10, 1}},
        GroupsCase{"SizeLeavesTheLastGroupSomething", 1122, 10, 8, {1, 1, 5, 3}, {5, 1, 1, 1}, false, 1114,
                   {1, 1, 4, 3}, {5, 1, 1, 1}},
        GroupsCase{"SizeWithOneGroupIsTheSelection", 1122, 10, 8, {1, 1, 20, 1}, {5, 1, 1, 1}, false, 1114,
                   {1, 1, 10, 1}, {5, 1, 1, 1}},
        GroupsCase{"DepartureGroupsFitTheCounts", 1123, 10, 8, {2, 2, 1, 10}, {5, 1, 1, 1}, false, 1114,
                   {2, 2, 2, 4}, {5, 1, 1, 1}},
        GroupsCase{"ArrivalGroupsFitTheCounts", 1125, 10, 8, {1, 1, 1, 1}, {5, 1, 1, 10}, false, 1114,
                   {1, 1, 1, 1}, {5, 1, 1, 6}},
        GroupsCase{"ArrivalWaitsForTheLastStepOff", 1129, 3, 8, {1, 2, 1, 3}, {5, 1, 1, 1}, true, 1119,
                   {1, 2, 1, 3}, {7, 1, 1, 3}},
        GroupsCase{"FirstCountPastTheSubsetStillLeavesOneGroup", 1121, 4, 8, {12, 1, 1, 3}, {5, 1, 1, 1}, false,
                   1114, {12, 1, 4, 1}, {5, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class CascadeTool : public PathToolsTest {
protected:
    // Makes the set current before the command, so the tool starts there. Returns null if the
    // cascade tool did not become active or its panel has another type, so callers assert on the
    // result first.
    ToolCascadePanel* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kToolCascade);
        auto* tool = Active<ToolCascade>();
        return tool != nullptr ? dynamic_cast<ToolCascadePanel*>(tool->GetPanel()) : nullptr;
    }
    // Holds of the performers in set 1, subset 0, in the order of x from right to left
    // (the "By Distance" order when every path has the same length and y).
    std::vector<int> Holds(const std::vector<std::shared_ptr<Performer>>& row, bool start) {
        std::vector<int> holds;
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            // A negative hold count is read as 0, so the expected lists need not tell it from no
            // hold.
            holds.push_back(std::max(0, start ? (*it)->GetStartHoldCounts(1, 0) : (*it)->GetEndHoldCounts(1, 0)));
        }
        return holds;
    }
};

TEST_F(CascadeTool, GroupsStepOffOneIntervalApartAndOneUndoTakesTheHoldsBack) {
    auto row = AddRow(10);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSelectedText()->GetLabel(), "10");
    EXPECT_EQ(panel->GetCountsText()->GetLabel(), "8");
    EXPECT_EQ(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_SIZE)->GetValue(), 10);
    EXPECT_EQ(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_GROUPS)->GetValue(), 1);

    // Taken before anything is typed, so the single undo at the end must cover everything since
    // then.
    const std::string before = Bytes();
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_FIRST), "2");
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_INTERVAL), "2");
    // Groups go in before the size, because editing the group count recomputes the size: 4 groups
    // would make it 10 / 4 = 2, overwriting a 3 typed earlier.
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_GROUPS), "4");
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_SIZE), "3");
    EXPECT_EQ(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_SIZE)->GetValue(), 3);
    Click(panel->GetCreateButton());
    // Groups step off at counts 2, 4, 6 and 8, and each holds one count less than that: 1, 3, 5
    // and 7. Three groups of 3 leave one performer for the last.
    EXPECT_EQ(Holds(row, true), (std::vector<int>{1, 1, 1, 3, 3, 3, 5, 5, 5, 7}));
    // Every move still takes at least one count.
    for (const auto& performer : row) {
        EXPECT_LT(performer->GetStartHoldCounts(1, 0), 8);
    }
    EXPECT_TRUE(panel->GetClearButton()->IsEnabled());
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CascadeTool, ArrivalGroupsSplitTheSelectionEvenlyAndHaltOneIntervalApart) {
    auto row = AddRow(10);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    Tick(panel->GetDepartureCheck(), false);
    Tick(panel->GetArrivalCheck(), true);
    Type(panel->GetSpin(ToolCascade::CHANGE_ARRIVAL_FIRST), "5");
    Type(panel->GetSpin(ToolCascade::CHANGE_ARRIVAL_GROUPS), "3");
    Click(panel->GetCreateButton());
    // Only the group count is typed, so the size is 10 / 3 = 3 and the last group takes the
    // remaining 4. Halting at count 5 of 8 means holding the last 4 counts; the next groups halt
    // at 6 and 7 and hold 3 and 2.
    EXPECT_EQ(Holds(row, false), (std::vector<int>{4, 4, 4, 3, 3, 3, 2, 2, 2, 2}));
    EXPECT_EQ(Holds(row, true), std::vector<int>(10, 0));
}

// One group stepping off on count 1 holds for 0 counts, so Create leaves no hold and Clear has
// nothing to remove.
TEST_F(CascadeTool, TheDefaultsLeaveEveryoneMovingThroughTheWholeSubset) {
    auto row = AddRow(4);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    Click(panel->GetCreateButton());
    EXPECT_EQ(Holds(row, true), std::vector<int>(4, 0));
    EXPECT_FALSE(panel->GetClearButton()->IsEnabled());
}

TEST_F(CascadeTool, ASecondCascadeReplacesTheFirst) {
    auto row = AddRow(4);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_GROUPS), "4");
    Click(panel->GetCreateButton());
    EXPECT_EQ(Holds(row, true), (std::vector<int>{0, 1, 2, 3}));
    Type(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_GROUPS), "2");
    Click(panel->GetCreateButton());
    // Two groups of two now hold 0 and 1. Had the new holds been added to the old ones, the list
    // would read 0, 1, 3, 4.
    EXPECT_EQ(Holds(row, true), (std::vector<int>{0, 0, 1, 1}));
    const std::string cascaded = Bytes();
    Click(panel->GetClearButton());
    EXPECT_EQ(Holds(row, true), std::vector<int>(4, 0));
    Undo();
    EXPECT_EQ(Bytes(), cascaded) << "a cleared cascade comes back with undo";
}

// The timeline's tool range is the tool's window: moving its start moves the first step-off.
TEST_F(CascadeTool, MovingTheRangeOnTheTimelineMovesTheFirstCounts) {
    auto row = AddRow(4);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    // The range belongs to the timeline, not the panel, so this reference can still be read after
    // the tool is switched at the end.
    SetCountRange& range = _frame->GetPanelTimeline()->GetPlaybackRange();
    EXPECT_FALSE(range.IsKeepCounts());
    EXPECT_EQ(range.GetStart().count, 1);
    EXPECT_EQ(range.GetEnd().count, 5);
    range.SetStart(SetCountPosition(1, 0, 3));
    // The test changes the range directly, so the panel has to be refreshed before its spins show
    // the new counts.
    panel->UpdateToolDisplay();
    EXPECT_EQ(panel->GetSpin(ToolCascade::CHANGE_DEPARTURE_FIRST)->GetValue(), 3);
    // Set 3 lies beyond the subset being cascaded, so the refresh pulls the end back to the start
    // of set 2, which the arrival spin shows as count 8.
    range.SetEnd(SetCountPosition(3, 0, 0));
    panel->UpdateToolDisplay();
    EXPECT_EQ(range.GetEnd(), SetCountPosition(2, 0, 0)) << "held inside the subset";
    EXPECT_EQ(panel->GetSpin(ToolCascade::CHANGE_ARRIVAL_FIRST)->GetValue(), 8);
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_TRUE(range.IsKeepCounts()) << "given back when the panel closes";
}

// Set 3 is the last, so there is no following picture to move to: the ending and the counts show a
// dash and Create is off. Stepping back to set 2 gives the tool a move to work on again.
TEST_F(CascadeTool, TheLastSubsetOffersNothing) {
    auto row = AddRow(2);
    Select(row);
    ToolCascadePanel* panel = Open(3, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetEndingText()->GetLabel(), "-");
    EXPECT_EQ(panel->GetCountsText()->GetLabel(), "-");
    EXPECT_FALSE(panel->GetCreateButton()->IsEnabled());
    EXPECT_FALSE(panel->GetNextButton()->IsEnabled());
    Click(panel->GetPreviousButton());
    EXPECT_EQ(Sets()->GetCurrentSet(), 2);
    EXPECT_TRUE(panel->GetCreateButton()->IsEnabled());
}

// Each order, switch and interval of the panel becomes the tool's own setting.
TEST_F(CascadeTool, EachChoiceOfThePanelBecomesTheToolsSetting) {
    auto row = AddRow(10);
    Select(row);
    ToolCascadePanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    auto* tool = Active<ToolCascade>();
    using Getter = int (ToolCascade::*)() const;
    // Pairs a control's window id with the getter that should reflect it. For the orders the id is
    // also the stored value, so one constant both finds the radio and is the expected result; for
    // the intervals it only finds the spin.
    struct Case {
        int id;
        Getter setting;
    };
    const Case orders[] = {
        {ToolCascade::DEPART_SELECTION, &ToolCascade::GetDepartureOrder},
        {ToolCascade::DEPART_REVERSE, &ToolCascade::GetDepartureOrder},
        {ToolCascade::DEPART_RANDOM, &ToolCascade::GetDepartureOrder},
        {ToolCascade::DEPART_DISTANCE, &ToolCascade::GetDepartureOrder},
        {ToolCascade::ARRIVE_SELECTION, &ToolCascade::GetArrivalOrder},
        {ToolCascade::ARRIVE_REVERSE, &ToolCascade::GetArrivalOrder},
        {ToolCascade::ARRIVE_DISTANCE, &ToolCascade::GetArrivalOrder},
        {ToolCascade::ARRIVE_RANDOM, &ToolCascade::GetArrivalOrder},
        {ToolCascade::ARRIVE_REVERSE_STEPOFF, &ToolCascade::GetArrivalOrder},
        {ToolCascade::ARRIVE_MATCH, &ToolCascade::GetArrivalOrder},
    };
    for (const Case& c : orders) {
        // A click on the radio: it turns on, then tells the panel.
        auto* radio = dynamic_cast<wxSkinRadiobutton*>(panel->FindWindow(c.id));
        ASSERT_NE(radio, nullptr) << c.id;
        // The value is set first and the event built and sent by hand, with the radio as its
        // source and 1 as its state, so the handler sees a radio that is already on.
        radio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, c.id);
        click.SetEventObject(radio);
        click.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ((tool->*c.setting)(), c.id);
    }
    const Case intervals[] = {
        {ToolCascade::CHANGE_DEPARTURE_INTERVAL, &ToolCascade::GetDepartureInterval},
        {ToolCascade::CHANGE_ARRIVAL_INTERVAL, &ToolCascade::GetArrivalInterval},
    };
    for (const Case& c : intervals) {
        Type(panel->GetSpin(c.id), "2");
        EXPECT_EQ((tool->*c.setting)(), 2) << c.id;
    }
    Tick(panel->GetArrivalCheck(), true);
    EXPECT_TRUE(tool->GetCascadeArrival());
    Tick(panel->GetDepartureCheck(), false);
    EXPECT_FALSE(tool->GetCascadeDeparture());
}

}  // namespace cdz::test
