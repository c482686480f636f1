/*
 * Checks the panel that edits the current set or subset: counts, tempo, set or subset type, focus
 * and rehearsal mark. A test opens the tool at a set and count, works a control as the user would,
 * and then reads the drill's set list, the panel and sometimes the info read-outs, which all have
 * to agree. Which subset is edited follows from the current count, so the count passed to Open
 * matters as much as the set. Edits that must be undoable are compared with the file bytes taken
 * before them.
 */
#include "PathToolsFixture.h"
#include "foundation/Ids.h"

#include "app/InfoPanel.h"

#include "performers/Groups.h"
#include "sets/DrillSet.h"
#include "sets/Subset.h"
#include "tools/forms/ToolSPPanel.h"
#include "tools/forms/ToolSetProperties.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <wx/choice.h>

namespace cdz::test {

class SetPropertiesTool : public PathToolsTest {
protected:
    // Set 2 becomes 16 counts in subsets of 4, 4 and 8.
    void SplitSetTwo() {
        // The set is lengthened first so that both splits fall inside it. The split points count
        // from the start of the set: 16 split at 4 gives 4 and 12, and the split at 8 divides the
        // 12 into 4 and 8.
        Sets()->SetCountsForSet(2, 16);
        Sets()->SplitSubsetAt(2, 4);
        Sets()->SplitSubsetAt(2, 8);
        ASSERT_EQ(Sets()->GetDrillSetAt(2)->GetSubsetCount(), 3);
    }
    // The place is set before the command, so the panel opens on the subset that holds this count.
    // Null stands for the wrong tool or panel.
    ToolSPPanel* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kToolSetProperties);
        EXPECT_EQ(ActiveToolId(), 804);
        auto* tool = Active<ToolSetProperties>();
        return tool != nullptr ? dynamic_cast<ToolSPPanel*>(tool->GetPanel()) : nullptr;
    }
    std::vector<int> SubsetCounts(int set) {
        std::vector<int> counts;
        for (int i = 0; i < Sets()->GetDrillSetAt(set)->GetSubsetCount(); ++i) {
            counts.push_back(Sets()->GetCountsForSubset(set, i));
        }
        return counts;
    }
};

// The total typed goes to the set's last subset (at least one count); the spin
// shows the total in force; each change is one undo step back to the same file.
TEST_F(SetPropertiesTool, TypedCountsGoToTheLastSubsetAndUndoGivesTheDrillBack) {
    AddRow(3);
    SplitSetTwo();
    // Count 9 lies in the last subset, which runs from 8 to 15. A total of 9 leaves only counts 0
    // to 8, so the current count has to move as well, which the check against the total below
    // covers.
    ToolSPPanel* panel = Open(2, 9);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetCountsSpin()->GetValue(), 16);
    const std::string before = Bytes();
    struct Case {
        const char* typed;
        int total;
        std::vector<int> subsets;
    };
    // The first two subsets keep their 8 counts and the last takes the rest: 20 leaves 12. For 6
    // and 0 the rest would be negative, so the last keeps one count and the total becomes 9. 500
    // is cut to 400, which leaves 392. The Undo at the end of each pass gives the next case the
    // same starting point.
    for (const Case& c : {Case{"20", 20, {4, 4, 12}}, Case{"6", 9, {4, 4, 1}}, Case{"0", 9, {4, 4, 1}},
                          Case{"500", 400, {4, 4, 392}}}) {
        SCOPED_TRACE(c.typed);
        Type(panel->GetCountsSpin(), c.typed);
        EXPECT_EQ(Sets()->GetCountsForSet(2), c.total);
        EXPECT_EQ(SubsetCounts(2), c.subsets);
        EXPECT_EQ(panel->GetCountsSpin()->GetValue(), c.total);
        EXPECT_LT(Sets()->GetCurrentCount(), c.total);
        Undo();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(SubsetCounts(2), (std::vector<int>{4, 4, 8}));
    }
}

TEST_F(SetPropertiesTool, TempoIsKeptInItsRangeAndShownAsStored) {
    AddRow(2);
    ToolSPPanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    const std::string before = Bytes();
    Type(panel->GetTempoSpin(), "450");
    EXPECT_FLOAT_EQ(Sets()->GetTempo(1), 300.0f);
    EXPECT_EQ(panel->GetTempoSpin()->GetValue(), 300);
    Type(panel->GetTempoSpin(), "12");
    EXPECT_FLOAT_EQ(Sets()->GetTempo(1), 40.0f);
    EXPECT_EQ(panel->GetTempoSpin()->GetValue(), 40);
    // Each of the two typed tempos is its own undo step.
    Undo();
    Undo();
    EXPECT_EQ(Bytes(), before);
    // A stored fraction shows truncated.
    Sets()->SetTempo(119.7f, 1);
    // The tempo was set past the panel, so the panel is asked to refresh before the spin is read.
    panel->UpdateToolDisplay();
    EXPECT_EQ(panel->GetTempoSpin()->GetValue(), 119);
}

// The read-outs beside the field follow the counts and the tempo at once, and the
// time starts at zero with the picture of set 1.
TEST_F(SetPropertiesTool, TheCountAndTimeReadoutsFollowEveryChangeAndAreNeverNegative) {
    InfoPanel* info = _frame->GetInfoPanel();
    ASSERT_NE(info, nullptr);
    auto readout = [info](DrillListener::Readout which) { return info->GetReadoutText(which); };
    ToolSPPanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    // Only the beginning is compared because the tempo follows the time in the same read-out.
    EXPECT_TRUE(readout(DrillListener::Readout::Tempo).StartsWith("00:00:000")) << readout(DrillListener::Readout::Tempo);
    EXPECT_TRUE(readout(DrillListener::Readout::Set).EndsWith("Count: 0/8")) << readout(DrillListener::Readout::Set);

    Type(panel->GetCountsSpin(), "16");
    EXPECT_TRUE(readout(DrillListener::Readout::Set).EndsWith("Count: 0/16")) << readout(DrillListener::Readout::Set);
    Undo();
    EXPECT_TRUE(readout(DrillListener::Readout::Set).EndsWith("Count: 0/8")) << readout(DrillListener::Readout::Set);

    // Set 2, count 4: the eight counts of set 1 at 120 beats a minute, then four of set 2 at 160.
    panel = Open(2, 4);
    ASSERT_NE(panel, nullptr);
    Sets()->SetTempo(120.0f, 1);
    // Eight counts at 120 take 4 seconds and four at 160 take 1.5, so the time reads 5 seconds and
    // 500 milliseconds.
    EXPECT_TRUE(readout(DrillListener::Readout::Tempo).StartsWith("00:05:500")) << readout(DrillListener::Readout::Tempo);
    // At 60 the four counts of set 2 take 4 seconds, which with the 4 of set 1 makes 8.
    Type(panel->GetTempoSpin(), "60");
    EXPECT_TRUE(readout(DrillListener::Readout::Tempo).StartsWith("00:08:000   Tempo: 60.0"))
        << readout(DrillListener::Readout::Tempo);
}

TEST_F(SetPropertiesTool, ControlsThatCannotApplyAreDisabled) {
    SplitSetTwo();
    struct Case {
        int set, count;
        bool previous, next, counts, tempo, setType;
    };
    // Set 1 has no picture before it, so Previous is off, and so is the type, since there is no
    // earlier set to join. Count 5 of set 2 lies in its second subset, where the tempo cannot be
    // edited but the subset can still become a set. Set 3 is the last: there is nothing to step on
    // to, and its counts and tempo are off.
    for (const Case& c : {Case{1, 0, false, true, true, true, false}, Case{2, 0, true, true, true, true, true},
                          Case{2, 5, true, true, true, false, true}, Case{3, 0, true, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " count " << c.count);
        ToolSPPanel* panel = Open(c.set, c.count);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetPreviousButton()->IsEnabled(), c.previous);
        EXPECT_EQ(panel->GetNextButton()->IsEnabled(), c.next);
        EXPECT_EQ(panel->GetCountsSpin()->IsEnabled(), c.counts);
        EXPECT_EQ(panel->GetTempoSpin()->IsEnabled(), c.tempo);
        EXPECT_EQ(panel->GetSetRadio()->GetRadioButton()->IsEnabled(), c.setType);
    }
}

TEST_F(SetPropertiesTool, StepsThroughTheSubsetsAndShowsEachOnesLabel) {
    SplitSetTwo();
    ToolSPPanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    // Five clicks from set 1: three go through the subsets of set 2, the fourth reaches set 3, and
    // the fifth must stay there because it is the last.
    const std::vector<std::pair<int, int>> expected = {{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 0}};
    for (const auto& [set, subset] : expected) {
        Click(panel->GetNextButton());
        int current = 0;
        EXPECT_EQ(Sets()->GetCurrentSet(&current), set);
        EXPECT_EQ(current, subset);
        // Stepping lands on the first count of a subset, which for set 2 means 0, 4 and 8.
        EXPECT_EQ(Sets()->GetCurrentCount(), Sets()->GetSubsetStartCount(set, subset, 0));
        EXPECT_EQ(panel->GetSetLabel()->GetLabel(), Sets()->GetSetSubsetLabel(set, subset));
    }
}

TEST_F(SetPropertiesTool, ASubsetBecomesASetAndASetASubsetEachUndoneToTheSameFile) {
    AddRow(2);
    SplitSetTwo();
    ToolSPPanel* panel = Open(2, 4);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetSubsetRadio()->GetValue());
    const std::string before = Bytes();
    Choose(panel->GetSetRadio());
    // The three sets become four: set 2 is cut at count 4 and keeps only its first subset.
    EXPECT_EQ(Sets()->GetNumberOfSets(), 4);
    EXPECT_EQ(SubsetCounts(2), (std::vector<int>{4}));
    Undo();
    EXPECT_EQ(Bytes(), before);

    panel = Open(2, 0);
    ASSERT_NE(panel, nullptr);
    Choose(panel->GetSubsetRadio());
    EXPECT_EQ(Sets()->GetNumberOfSets(), 2);
    // Set 1 keeps its own 8 counts as the first subset and takes over all three subsets of set 2
    // behind them, in their order.
    EXPECT_EQ(SubsetCounts(1), (std::vector<int>{8, 4, 4, 8}));
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SetPropertiesTool, DeleteSetGoesToTheFrameAndIsUndone) {
    AddRow(2);
    ToolSPPanel* panel = Open(2, 0);
    ASSERT_NE(panel, nullptr);
    const std::string before = Bytes();
    Click(panel->FindWindow(ToolSPPanel::ID_DELETE_SET));
    // Pending events run before the sets are counted, since the deletion goes through the frame.
    Pump();
    EXPECT_EQ(Sets()->GetNumberOfSets(), 2);
    Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SetPropertiesTool, FocusChoicesListTheGroupsThenNoneAndStoreTheChoice) {
    auto row = AddRow(3);
    Groups& groups = Performers()->GetGroups();
    groups.AddToPerformerGroup(row[0], "Brass");
    groups.AddToPerformerGroup(row[1], "COPY");
    ToolSPPanel* panel = Open(1, 0);
    ASSERT_NE(panel, nullptr);
    wxChoice* primary = panel->GetPrimaryFocusChoice();
    ASSERT_GT(primary->GetCount(), 1u);
    EXPECT_EQ(primary->GetString(primary->GetCount() - 1), "None");
    EXPECT_NE(primary->FindString("Brass"), wxNOT_FOUND);
    // The group exists in the drill, yet the panel must not offer it as a focus.
    EXPECT_EQ(primary->FindString("COPY"), wxNOT_FOUND);
    EXPECT_EQ(primary->GetSelection(), static_cast<int>(primary->GetCount()) - 1);

    // Setting the selection of a wxChoice from code sends no event, so the test builds the one a
    // user's choice would send, with the control and the chosen text in it.
    primary->SetSelection(primary->FindString("Brass"));
    wxCommandEvent chosen(wxEVT_CHOICE, primary->GetId());
    chosen.SetEventObject(primary);
    chosen.SetString("Brass");
    primary->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(Sets()->GetSubset(1, 0)->GetFocus().GetFocusName(0), "Brass");
}

TEST_F(SetPropertiesTool, AnEmptiedOverrideIsAbsentAndTheMarkLabelFollowsTheFlag) {
    ToolSPPanel* panel = Open(2, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetOverrideText()->IsEnabled());
    EXPECT_EQ(panel->GetRehearsalMarkCheck()->GetLabelText()->GetLabel(), "Rehearsal Mark: None");
    Tick(panel->GetRehearsalMarkCheck(), true);
    EXPECT_TRUE(Sets()->GetSubset(2, 0)->HasRehearsalMark());
    EXPECT_TRUE(panel->GetOverrideText()->IsEnabled());
    panel->GetOverrideText()->SetValue("Fanfare");
    // An absent override reads as an empty text here, so the comparison fails instead of the
    // access throwing.
    EXPECT_EQ(Sets()->GetSubset(2, 0)->GetRehearsalMarkOverride().value_or(""), "Fanfare");
    panel->GetOverrideText()->SetValue("");
    // Clearing the field has to remove the value, not store an empty text in its place.
    EXPECT_FALSE(Sets()->GetSubset(2, 0)->GetRehearsalMarkOverride().has_value());
}

}  // namespace cdz::test
