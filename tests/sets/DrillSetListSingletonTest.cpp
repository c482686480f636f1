/*
 * Checks the drill's list of sets: where moves and steps take the current position, how numbers
 * out of range are treated, how subsets are walked, counted and labelled, how the list is stored,
 * and how edits change sets and performers together. Build takes one inner list per set, with the
 * counts of its subsets. Sets are numbered from 1 and subsets from 0, and the count in a position
 * runs from the start of the set, not of the subset. The drill list and the performer list are
 * singletons, so what one call leaves behind is where the next one starts.
 */
#include "support/NamedPerformer.h"
#include "SetsTestSupport.h"
#include "support/FakeWindowSide.h"
#include "performers/PerformerTestSupport.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"
#include "LogCapture.h"
#include "performers/PerformerListSingleton.h"

#include <boost/archive/archive_exception.hpp>

#include <wx/datetime.h>

#include <memory>
#include <sstream>

class SetListPosition : public SetListFixture {};

TEST_F(SetListPosition, SetList_SetCurrentSetAndCountClampsAndKeepsTheLastSetAtCountZero) {
    Build({{8}, {8}, {8}});
    auto walker = PerformerListSingleton::GetInstance()->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
    struct Case {
        int set, count;
        int expectSet, expectCount, nextSet, nextCount;
    };
    // The moves share one list, so each starts where the one before ended. In a set of 8 counts 7
    // is the last, and count 0 of the following set comes next. The last set holds just count 0,
    // so (3, 5) ends at (3, 0) and the next position is the same. A set past the end becomes set
    // 3; a count of 8 or -1 becomes 0.
    const Case cases[] = {
        {2, 7, 2, 7, 3, 0}, {2, 3, 2, 3, 2, 4},  {3, 5, 3, 0, 3, 0},  {9, 0, 3, 0, 3, 0},
        {1, 8, 1, 0, 1, 0}, {1, -1, 1, 0, 1, 0}, {-4, 2, 1, 2, 1, 3},
    };
    for (const Case& c : cases) {
        dls->SetCurrentSetAndCount(c.set, c.count);
        EXPECT_EQ(dls->GetCurrentSet(), c.expectSet) << c.set << "," << c.count;
        EXPECT_EQ(dls->GetCurrentCount(), c.expectCount) << c.set << "," << c.count;
        EXPECT_EQ(dls->GetNextSet(), c.nextSet) << c.set << "," << c.count;
        EXPECT_EQ(dls->GetNextCount(), c.nextCount) << c.set << "," << c.count;
        EXPECT_EQ(walker->GetCurrentSet(), c.expectSet);
    }
}

TEST_F(SetListPosition, SetList_SetZeroIsLoggedAndTreatedAsSetOne) {
    Build({{8}, {8}});
    dls->SetCurrentSetAndCount(2, 3);
    SetsLogCapture log;
    dls->SetCurrentSetAndCount(0, 4);
    EXPECT_TRUE(log.Contains("DrillSetListSingleton::SetCurrentSetAndCount: _currentSet should never be 0."));
    EXPECT_EQ(dls->GetCurrentSet(), 1);
    EXPECT_EQ(dls->GetCurrentCount(), 4);
}

TEST_F(SetListPosition, SetList_StepsAcrossSetEnds) {
    Build({{4, 4}, {8}, {8}});
    dls->SetCurrentSetAndCount(1, 7);
    int subset = -1;
    dls->GetCurrentSet(&subset);
    EXPECT_EQ(subset, 1);
    // Count 7 is the last of the second subset, which starts at 4: 7 - 4 = 3.
    EXPECT_EQ(dls->GetCountInCurrentSubset(), 3);

    dls->StepCountForward();
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(2, 0, 0));
    dls->StepCountBack();
    // The third number is the count in the whole set, so stepping back over the set's start gives
    // 7, not 3.
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 1, 7));

    dls->SetCurrentSetAndCount(2, 7);
    dls->StepCountForward();
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(3, 0, 0));
    dls->StepCountForward();  // the last set has no counts to move through
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(3, 0, 0));

    dls->SetCurrentSetAndCount(1, 0);
    dls->StepCountBack();
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 0, 0));

    dls->SetCurrentSetAndSubset(1, 1, 2);
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 1, 6));
    dls->SetCountInCurrentSubset(1);
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 1, 5));
    dls->SetCurrentSetAndSubset(1, 5, 0);  // no such subset: nothing moves
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 1, 5));
}

TEST_F(SetListPosition, SetList_EditingCanvasBeepsAndKeepsThePosition) {
    Build({{8}, {8}, {8}});
    dls->SetCurrentSetAndCount(2, 3);
    cdz::test::FakeToolHandOver tools;
    // Switched on after the first move, as no move gets through while the canvas is being edited.
    tools.editingCanvas = true;
    dls->SetCurrentSetAndCount(1, 5);
    dls->StepCountForward();
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(2, 0, 3));
}

TEST_F(SetListPosition, SetList_ReadOutsShowLabelCountAndTempo) {
    Build({{4, 2, 2}, {8}});
    dls->GetSubset(1, 1)->SetHalt(true);
    dls->SetStartingSet(12);
    using Readout = DrillListener::Readout;
    cdz::test::RecordingDrillListener readouts;
    auto text = [&readouts](Readout readout) { return readouts.readouts[readout]; };

    // Set 1 shows as 12 and set 2 as 13, as numbering begins at the starting set. Count 7 falls in
    // the third subset, from 6 on, which gets the letter A since the halt before it takes none.
    // Count 5 falls in the halt, which has counts 4 and 5.
    dls->SetCurrentSetAndCount(1, 7);
    EXPECT_EQ(text(Readout::Set), "Set: 12A         Count: 7/8");
    EXPECT_EQ(text(Readout::Tempo), "00:00:00   Tempo: 0");
    dls->SetCurrentSetAndCount(1, 5);
    EXPECT_EQ(text(Readout::Set), "Set: 12Halt         Count: 5/8");

    cdz::test::RecordingTimeline timeline;
    dls->SetTimeline(&timeline);
    dls->SetCurrentSetAndCount(2, 0);
    EXPECT_EQ(text(Readout::Set), "Set: 13         Count: 0/8");
    EXPECT_EQ(text(Readout::Tempo), "00:00:000   Tempo: 160.0");
    EXPECT_GT(timeline.recalculations, 0);

    PerformerListSingleton::GetInstance()->SetPlaying(true);
    dls->SetCurrentSetAndCount(1, 6);
    EXPECT_EQ(timeline.cursorSet, 1);
    EXPECT_EQ(timeline.cursorCount, 6);
    // The flag sits in a singleton, so it is put back for whatever runs after.
    PerformerListSingleton::GetInstance()->SetPlaying(false);

    dls->SetLargestStepText("8 to 5");
    EXPECT_EQ(text(Readout::LargestStep), "Largest Step: 8 to 5");
    dls->SetScaleText("50%");
    EXPECT_EQ(text(Readout::Scale), "50%");
    // The timeline is a local object, so the list must let go of its pointer before it is
    // destroyed.
    dls->SetTimeline(nullptr);
}

TEST_F(SetListPosition, SetList_TellsTheWindowSideOfStartingSetCurrentSetAndAnEmptyList) {
    Build({{8}, {8}, {8}});
    cdz::test::RecordingDrillListener listener;
    dls->SetStartingSet(12);
    dls->SetCurrentSetAndCount(2, 3);
    dls->SetCurrentSetAndCount(9, 0);
    EXPECT_EQ(listener.startingSets, std::vector<int>{12});
    // Set 9 is clamped to 3 before the listener hears of it.
    EXPECT_EQ(listener.currentSets, (std::vector<int>{2, 3}));

    dls->Clear();
    EXPECT_EQ(listener.startingSets.back(), 1);
}

class SetListLookup : public SetListFixture {};

TEST_F(SetListLookup, SetList_OutOfRangeLookupsFallBack) {
    Build({{8}, {4, 6}, {8}});
    dls->SetCurrentSetAndCount(2, 1);
    // Numbers below 1 give the current set and numbers past the end the last one. The count
    // lookups below are stricter: 0 and 99 give -1, while -1 stands for the current set, 4 + 6 =
    // 10.
    EXPECT_EQ(dls->GetDrillSetAt(0), dls->GetDrillSetAt(2));
    EXPECT_EQ(dls->GetDrillSetAt(-5), dls->GetDrillSetAt(2));
    EXPECT_EQ(dls->GetDrillSetAt(99), dls->GetDrillSetAt(3));
    EXPECT_EQ(dls->GetCountsForSet(0), -1);
    EXPECT_EQ(dls->GetCountsForSet(99), -1);
    EXPECT_EQ(dls->GetCountsForSet(-1), 10);
    EXPECT_EQ(dls->GetTempo(99), 0.0f);
    EXPECT_EQ(dls->GetTempo(0), 0.0f);
    EXPECT_EQ(dls->GetCountsForSubset(2, 1), 6);
    EXPECT_EQ(dls->GetCountsForSubset(-1, -1), 4);

    SetsLogCapture log;
    EXPECT_EQ(dls->GetCountsForSubset(7, 0), 1);
    EXPECT_TRUE(log.Contains("DLS::GetCountsForSubset drillset 7 doesn't exist!"));
    EXPECT_EQ(dls->GetCountsForSubset(2, 5), 1);
    EXPECT_TRUE(log.Contains("DrillSet::GetCountsForSubset subset 5 doesn't exist"));
    // The second subset starts at 4, and 3 counts on from there make 7. Subset 2 doesn't exist, so
    // the answer falls back to 1.
    EXPECT_EQ(dls->GetSubsetStartCount(2, 1, 3), 7);
    EXPECT_EQ(dls->GetSubsetStartCount(2, 2, 3), 1);
    EXPECT_TRUE(dls->SubsetExists(2, 1));
    EXPECT_FALSE(dls->SubsetExists(4, 0));
    EXPECT_FALSE(dls->SubsetExists(0, 0));
    EXPECT_EQ(dls->GetTotalSubsetCount(), 4);
}

TEST_F(SetListLookup, SetList_EmptyListRepairsItselfAndCurrentSetOutOfRangeIsLogged) {
    SetsLogCapture log;
    EXPECT_EQ(dls->GetCurrentSet(), 1);
    EXPECT_TRUE(log.Contains("DrillSetListSingleton::GetCurrentSet: out of range. currentSet=1"));
    // On an empty list this lookup adds a set of 8 counts and returns it, so asking for a set can
    // change the drill.
    DrillSet* set = dls->GetDrillSetAt(3);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(log.Contains("DLS::GetDrillSetAt() Set list was EMPTY! This should never happen."));
    EXPECT_EQ(dls->GetNumberOfSets(), 1);
    EXPECT_EQ(set->GetTotalCounts(), 8);

    // The lookup has filled the list, so a new one is needed to try the move on an empty list. The
    // old dls and set pointers are dead once the instance is deleted.
    DrillSetListSingleton::DeleteInstance();
    dls = DrillSetListSingleton::GetInstance();
    dls->SetCurrentSetAndCount(4, 2);  // an empty list never crashes the move either
    EXPECT_EQ(dls->GetCurrentPosition(), SetCountPosition(1, 0, 0));
}

TEST_F(SetListLookup, SetList_TempoIsClampedTo40Through300) {
    Build({{8}, {8}});
    const std::pair<float, float> cases[] = {{10, 40},   {39.9f, 40}, {40, 40},   {160, 160},
                                             {300, 300}, {301, 300},  {1000, 300}};
    for (auto [tempo, expected] : cases) {
        dls->SetTempo(tempo, 2);
        EXPECT_EQ(dls->GetTempo(2), expected) << tempo;
    }
    dls->SetTempo(100, 99);
    dls->SetTempo(100, 0);
    EXPECT_EQ(dls->GetTempo(1), 160.0f);
    dls->SetCurrentSetAndCount(1, 0);
    dls->SetTempo(120);
    EXPECT_EQ(dls->GetTempo(-1), 120.0f);
}

TEST_F(SetListLookup, SetList_CountsBetweenPositions) {
    Build({{2, 3, 4}, {5}, {6, 7}});
    struct Case {
        int setA, subsetA, setB, subsetB, expected;
    };
    // The start subset is counted and the end subset isn't: from (1, 0) to (1, 2) is 2 + 3 = 5,
    // and from (1, 1) to (3, 1) is 3 + 4 in set 1, 5 in set 2 and 6 in set 3. A range that runs
    // backwards or has an end that doesn't exist gives 0.
    const Case cases[] = {
        {1, 0, 1, 2, 5}, {1, 2, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 3, 1, 7 + 5 + 6}, {1, 0, 2, 0, 9}, {2, 0, 1, 0, 0},
        {0, 0, 1, 1, 0}, {1, 0, 4, 0, 0}, {1, 4, 2, 0, 0}, {-1, 0, 2, 0, 0},        {1, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dls->GetCountsBetween(c.setA, c.subsetA, c.setB, c.subsetB), c.expected)
            << c.setA << "," << c.subsetA << " to " << c.setB << "," << c.subsetB;
    }
    EXPECT_EQ(dls->GetCountsBeforeSet(1), 0);
    EXPECT_EQ(dls->GetCountsBeforeSet(2), 9);
    EXPECT_EQ(dls->GetCountsBeforeSet(3), 14);
    EXPECT_EQ(dls->GetCountsBeforeSet(99), 14);
}

class SetListStepping : public SetListFixture {};

TEST_F(SetListStepping, SetList_StepsSubsetsAcrossSetsAndOverHalts) {
    Build({{2, 2, 2}, {4, 4}, {3, 3}});
    dls->GetSubset(1, 1)->SetHalt(true);
    dls->GetSubset(2, 0)->SetHalt(true);
    dls->GetSubset(3, 1)->SetHalt(true);
    struct Case {
        void (DrillSetListSingleton::*step)(int, int, int*, int*) const;
        int set, subset, expectSet, expectSubset;
    };
    // From (1, 2) the next non-halt subset passes over (2, 0), which is a halt, and lands on (2,
    // 1). A start that doesn't exist still gives an answer: the drill's last subset from set 5,
    // and (1, 0) from subset 7 of set 2.
    const Case cases[] = {
        {&DrillSetListSingleton::GetNextSubset, 1, 2, 2, 0},
        {&DrillSetListSingleton::GetNextSubset, 3, 1, 3, 1},
        {&DrillSetListSingleton::GetNextSubset, 5, 0, 3, 1},
        {&DrillSetListSingleton::GetPreviousSubset, 2, 0, 1, 2},
        {&DrillSetListSingleton::GetPreviousSubset, 1, 0, 1, 0},
        {&DrillSetListSingleton::GetPreviousSubset, 2, 7, 1, 0},
        {&DrillSetListSingleton::GetNextNonHaltSubset, 1, 0, 1, 2},
        {&DrillSetListSingleton::GetNextNonHaltSubset, 1, 2, 2, 1},
        // Forward stops at the drill's last subset even when it is a halt.
        {&DrillSetListSingleton::GetNextNonHaltSubset, 3, 0, 3, 1},
        {&DrillSetListSingleton::GetNextNonHaltSubset, 3, 1, 3, 1},
        {&DrillSetListSingleton::GetPreviousNonHaltSubset, 1, 2, 1, 0},
        // Back stops at the first subset of a set even when it is a halt.
        {&DrillSetListSingleton::GetPreviousNonHaltSubset, 2, 1, 2, 0},
    };
    for (const Case& c : cases) {
        // Values that no case expects, so an argument left unset shows up as a failure.
        int set = -9;
        int subset = -9;
        (dls->*c.step)(c.set, c.subset, &set, &subset);
        EXPECT_EQ(set, c.expectSet) << c.set << "," << c.subset;
        EXPECT_EQ(subset, c.expectSubset) << c.set << "," << c.subset;
    }

    // The way to the next subset is the length of the subset itself; the way from the previous one
    // is the length of that one, here (1, 2) with 2 counts.
    EXPECT_EQ(dls->GetCountsToNextSubset(1, 2), 2);
    EXPECT_EQ(dls->GetCountsToNextSubset(2, 1), 4);
    EXPECT_EQ(dls->GetCountsToNextSubset(3, 1), 0);  // the drill's last subset
    EXPECT_EQ(dls->GetCountsFromPreviousSubset(2, 0), 2);
    EXPECT_EQ(dls->GetCountsFromPreviousSubset(1, 0), 0);
    int set = 0;
    int subset = 0;
    dls->GetNextSubsetForPrinting(1, 0, &set, &subset);
    EXPECT_EQ(SetCountPosition(set, subset, 0), SetCountPosition(1, 1, 0));

    // Count 4 is where subset 2 begins, 2 + 2. The position is moved in place and its count set to
    // the new subset's start, so (2, 1) gets count 4.
    SetCountPosition position(1, 2, 4);
    dls->GetNextSubsetPosition(position);
    EXPECT_EQ(position, SetCountPosition(2, 0, 0));
    dls->GetNextSubsetPosition(position);
    EXPECT_EQ(position, SetCountPosition(2, 1, 4));
    dls->GetPreviousSubsetPosition(position);
    EXPECT_EQ(position, SetCountPosition(2, 0, 0));
}

TEST_F(SetListStepping, SetList_CountsSubsetsInRangesAndEndsAtTheLastSubset) {
    Build({{2, 2, 2}, {4, 4}, {3, 3}});
    dls->GetSubset(1, 1)->SetHalt(true);
    // Both ends belong to the range: three subsets of set 1 and two of set 2 make 5. Without the
    // halt at (1, 1) that is 4, and a range from a subset to itself is 1.
    EXPECT_EQ(dls->CountSubsetsInRange(SetCountPosition(1, 0, 0), SetCountPosition(2, 1, 4)), 5);
    EXPECT_EQ(dls->CountNonHaltSubsets(SetCountPosition(1, 0, 0), SetCountPosition(2, 1, 4)), 4);
    EXPECT_EQ(dls->CountSubsetsInRange(SetCountPosition(2, 0, 0), SetCountPosition(2, 0, 0)), 1);
    // A range ending beyond the drill stops at its last subset instead of looping.
    EXPECT_EQ(dls->CountSubsetsInRange(SetCountPosition(3, 0, 0), SetCountPosition(9, 0, 0)), 2);
    EXPECT_EQ(dls->CountNonHaltSubsets(SetCountPosition(3, 0, 0), SetCountPosition(3, 1, 9)), 2);
}

TEST_F(SetListStepping, SetList_LabelsNameHaltsAndLettersAfterTheFirstSubset) {
    Build({{2, 2, 2, 2}});
    dls->GetSubset(1, 2)->SetHalt(true);
    EXPECT_EQ(dls->GetSetSubsetLabel(1, 0), "1");
    EXPECT_EQ(dls->GetSetSubsetLabel(1, 1), "1A");
    EXPECT_EQ(dls->GetSetSubsetLabel(1, 2), "1Halt");
    // The halt takes no letter, so the subset after it goes on with B.
    EXPECT_EQ(dls->GetSetSubsetLabel(1, 3), "1B");
    EXPECT_EQ(dls->GetSubsetLabel(1, 3, true), " Subset B");
    EXPECT_EQ(dls->GetSubsetLabel(1, 0, true), "");
}

TEST(SetListReadouts, SetList_ShowTimeReadsAsTheTimeSpanFormatOfMinutesSecondsAndMilliseconds) {
    for (long long ms : {0LL, 7LL, 999LL, 1000LL, 59'999LL, 60'000LL, 61'234LL, 3'599'999LL, 3'600'000LL,
                         6'000'000LL, 100LL * 60'000LL + 5, -1LL, -61'234LL}) {
        // wxTimeSpan gives the expected text. As minutes are the largest unit in the format, hours
        // run into them: 3,600,000 ms is 60:00:000 and 6,000,000 ms is 100:00:000.
        wchar_t text[64];
        const int length = DrillSetListSingleton::FormatShowTime(ms, text, 64);
        EXPECT_EQ(wxString(text, static_cast<size_t>(length)), wxTimeSpan::Milliseconds(ms).Format("%M:%S:%l"))
            << ms;
    }
}

class SetListFiles : public SetListFixture {
protected:
    std::string Save() {
        std::stringstream stream;
        cdz::files::TextOArchive oa(stream);
        // Boost wants tracked objects saved as const, hence the cast.
        oa << static_cast<const DrillSetListSingleton&>(*dls);
        return stream.str();
    }
    void Load(const std::string& text) {
        std::stringstream stream(text);
        cdz::files::CheckedTextIArchive ia(stream);
        dls->Clear();
        ia >> *dls;
    }
};

TEST_F(SetListFiles, SetList_ArchiveRoundTripKeepsSetsSubsetsAndNotes) {
    auto performer = cdz::test::AddNamedPerformer("4");
    Build({{3, 5}, {8}});
    dls->SetStartingSet(7);
    dls->SetTempo(212.5f, 2);
    Subset* subset = dls->GetSubset(1, 1);
    // Line breaks can separate values in a text archive, but a string is stored with its length,
    // so those inside the notes come through.
    subset->SetNotes("first line\nsecond line\n");
    subset->SetHalt(true);
    subset->SetRehearsalMarkOverride(wxString(""));
    subset->GetGroups().AddToPerformerGroup(performer, "Horns");

    const std::string first = Save();
    Load(first);
    EXPECT_EQ(dls->GetStartingSet(), 7);
    ASSERT_EQ(dls->GetNumberOfSets(), 2);
    EXPECT_EQ(dls->GetTempo(2), 212.5f);
    EXPECT_EQ(dls->GetCountsForSubset(1, 0), 3);
    Subset* back = dls->GetSubset(1, 1);
    EXPECT_EQ(back->GetCounts(), 5);
    EXPECT_TRUE(back->IsHalt());
    EXPECT_EQ(back->GetNotes(), "first line\nsecond line\n");
    ASSERT_TRUE(back->GetRehearsalMarkOverride().has_value());
    EXPECT_EQ(*back->GetRehearsalMarkOverride(), "");
    EXPECT_EQ(back->GetGroups().GetGroupMemberCount("Horns"), 1);
    EXPECT_EQ(Save(), first);
}

TEST_F(SetListFiles, SetList_VersionZeroRecordStartsAtSetOne) {
    Build({{8}});
    dls->SetStartingSet(5);
    std::string text = Save();
    // The text is cut back to an older record: version 1 becomes 0 and the starting set 5 goes, a
    // field that version lacks. Loading must then give starting set 1.
    const std::string v1 = "archive 18 0 1 5 ";
    ASSERT_NE(text.find(v1), std::string::npos) << text;
    text.replace(text.find(v1), v1.size(), "archive 18 0 0 ");
    Load(text);
    EXPECT_EQ(dls->GetStartingSet(), 1);
    EXPECT_EQ(dls->GetNumberOfSets(), 1);
}

TEST_F(SetListFiles, SetList_TruncatedRecordIsAnArchiveError) {
    Build({{8}, {8}});
    const std::string text = Save();
    EXPECT_THROW(Load(text.substr(0, text.size() / 2)), boost::archive::archive_exception);
}

TEST_F(SetListFiles, SetList_JsonRoundTripRebuildsSubsetsTempoAndNotes) {
    Build({{3, 5}, {8}});
    dls->SetTempo(96.5f, 1);
    dls->GetSubset(1, 1)->SetNotes("a\nb");
    dls->GetSubset(1, 1)->SetRehearsalMark(true);
    JsonValue root = JsonValue::object();
    dls->EmitJson(root);
    EXPECT_EQ(root["setData"][0]["setId"], 0);
    EXPECT_EQ(root["setData"][0]["subsets"][1]["subsetId"], 1);
    EXPECT_EQ(root["setData"][0]["subsets"][1]["notes"], "a\nb");
    EXPECT_TRUE(root["setData"][0]["subsets"][0]["textCtrls"].is_null());
    EXPECT_FALSE(root["setData"][0]["subsets"][0].contains("rehearsalMarkOverride"));

    root["setData"][1]["tempo"] = 500;  // stored as an int, clamped on import
    dls->ConvertJson(root["setData"]);
    ASSERT_EQ(dls->GetNumberOfSets(), 2);
    EXPECT_EQ(dls->GetTempo(1), 96.5f);
    EXPECT_EQ(dls->GetTempo(2), 300.0f);
    EXPECT_EQ(dls->GetCountsForSubset(1, 0), 3);
    EXPECT_EQ(dls->GetCountsForSubset(1, 1), 5);
    EXPECT_EQ(dls->GetSubset(1, 1)->GetNotes(), "a\nb");
    EXPECT_TRUE(dls->GetSubset(1, 1)->HasRehearsalMark());
    JsonValue again = JsonValue::object();
    dls->EmitJson(again);
    // The comparison stops at the first set, since the second was given a tempo of 500 and now
    // holds 300.
    EXPECT_EQ(again["setData"][0], root["setData"][0]);
}

class SetListEditing : public PerformerFixture {
protected:
    // GetDrillSetAt falls back to another set for a number out of range, so these counts mean
    // something only when the set is known to exist.
    std::vector<int> Counts(int set) {
        std::vector<int> counts;
        DrillSet* drillSet = dls->GetDrillSetAt(set);
        for (int i = 0; i < drillSet->GetSubsetCount(); ++i) counts.push_back(drillSet->GetSubset(i)->GetCounts());
        return counts;
    }
    // Each performer stands at (set, 0) in set n.
    void AddWalker() {
        auto p = Add(1, 0);
        for (int set = 2; set <= dls->GetNumberOfSets(); ++set) p->SetFieldPosition(VECTOR3(set, 0, 0), set, 0);
    }
};

TEST_F(SetListEditing, SetList_DeleteSetRefusesTheOnlySetAndTrimsTheNewLastSet) {
    Build({{8}});
    cdz::test::LogCapture log;
    dls->DeleteSet(1);
    EXPECT_TRUE(log.Contains("DLS::DeleteSet - Attempting to delete set when less than 2 sets."));
    EXPECT_EQ(dls->GetNumberOfSets(), 1);

    // Build adds to the set already there, which makes {8}, {4, 4}, {8}. With set 3 gone, set 2 is
    // the last and keeps just its first subset, 4 counts.
    Build({{4, 4}, {8}});
    AddWalker();
    dls->SetCurrentSetAndCount(3, 0);
    list->DeleteSet(3);
    dls->DeleteSet(3);
    EXPECT_EQ(dls->GetNumberOfSets(), 2);
    EXPECT_EQ(Counts(2), (std::vector<int>{4}));
    EXPECT_EQ(dls->GetCurrentSet(), 2);
    EXPECT_EQ(dls->GetCurrentCount(), 0);
    ExpectInStep();
}

TEST_F(SetListEditing, SetList_AddNewSetTakesTheSetBeforesLengthAndTheOldFirstSubset) {
    Build({{8}, {6}, {4, 4}});
    dls->SetTempo(120, 2);
    dls->GetSubset(3, 0)->SetNotes("old three");
    AddWalker();
    dls->SetCurrentSetAndCount(3, 0);
    // -1 inserts at the current set, 3. The 99 isn't used: with true as the third argument the
    // length and tempo come from set 2, 6 counts and 120. The old set 3 moves to 4, and the notes
    // of its first subset stay with the new set 3.
    dls->AddNewSet(99, -1, true, false);
    ASSERT_EQ(dls->GetNumberOfSets(), 4);
    EXPECT_EQ(Counts(3), (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(dls->GetTempo(3), 120.0f);
    EXPECT_EQ(dls->GetSubset(3, 0)->GetNotes(), "old three");
    EXPECT_EQ(Counts(4), (std::vector<int>{4, 4}));
    EXPECT_EQ(dls->GetSubset(4, 0)->GetNotes(), "");
    ExpectInStep();
    auto p = list->GetPerformerList().front();
    // The new set repeats the point of the old set 3, so the performer stands still between 3 and
    // 4.
    ExpectPoint(p->GetPositionAt(3, 0), VECTOR3(3, 0, 0));
    ExpectPoint(p->GetPositionAt(4, 0), VECTOR3(3, 0, 0));

    DrillSetListSingleton::DeleteInstance();
    dls = DrillSetListSingleton::GetInstance();
    dls->AddNewSet(5, 1, false, false);
    dls->AddNewSet(7, 1, false, true);
    EXPECT_EQ(dls->GetCountsForSet(1), 5);
    EXPECT_EQ(dls->GetCountsForSet(2), 7);
}

TEST_F(SetListEditing, SetList_PrependSetCopiesTheFirstSetForEveryPerformer) {
    Build({{6}, {8}});
    AddWalker();
    dls->SetCurrentSetAndCount(1, 0);
    dls->PrependSet();
    ASSERT_EQ(dls->GetNumberOfSets(), 3);
    EXPECT_EQ(dls->GetCountsForSet(1), 6);
    ExpectInStep();
    auto p = list->GetPerformerList().front();
    ExpectPoint(p->GetPositionAt(1, 0), VECTOR3(1, 0, 0));
    ExpectPoint(p->GetPositionAt(3, 0), VECTOR3(2, 0, 0));
}

TEST_F(SetListEditing, SetList_ConvertSetToSubsetAppendsItsSubsetsAndKeepsThemForTheLastSet) {
    Build({{8}, {4, 4}, {6}});
    AddWalker();
    dls->ConvertSetToSubset(1, true);
    EXPECT_EQ(dls->GetNumberOfSets(), 3);

    dls->ConvertSetToSubset(2, true);
    // Set 2's subsets of 4 and 4 go after the 8 of set 1, and its point (2, 0) becomes that of
    // subset 1.
    ASSERT_EQ(dls->GetNumberOfSets(), 2);
    EXPECT_EQ(Counts(1), (std::vector<int>{8, 4, 4}));
    EXPECT_TRUE(dls->GetSubset(1, 1)->IsHalt());
    EXPECT_EQ(dls->GetCurrentSet(), 1);
    ExpectInStep();
    auto p = list->GetPerformerList().front();
    ExpectPoint(p->GetPositionAt(1, 1), VECTOR3(2, 0, 0));

    // The last set's subsets stay with the set before it.
    dls->ConvertSetToSubset(2, false);
    ASSERT_EQ(dls->GetNumberOfSets(), 1);
    EXPECT_EQ(Counts(1), (std::vector<int>{8, 4, 4, 6}));
    ExpectInStep();
}

TEST_F(SetListEditing, SetList_ConvertSubsetToSetSplitsTheSetAndItsPerformers) {
    Build({{4, 4, 4}, {8}});
    AddWalker();
    auto p = list->GetPerformerList().front();
    // The group is the caller's to free; the temporary unique_ptr keeps it alive for just this
    // call. The subsets start at counts 4 and 8.
    list->AddSubsetForGroup(1, 1, 4, std::unique_ptr<PerformerGroup>(list->CreateAllPerformersGroup(1, 0)).get());
    list->AddSubsetForGroup(1, 2, 8, std::unique_ptr<PerformerGroup>(list->CreateAllPerformersGroup(1, 0)).get());
    p->SetFieldPosition(VECTOR3(1, 5, 0), 1, 1);
    // The first subset can't be split off, as nothing would be left before it.
    dls->ConvertSubsetToSet(1, 0);
    EXPECT_EQ(dls->GetNumberOfSets(), 2);

    // Splitting at subset 1 leaves 4 counts in set 1 and moves the other two subsets into a new
    // set 2. There the old subset 1 becomes subset 0 with its point (1, 5), the old subset 2
    // becomes 1, and the old set 2 becomes 3.
    dls->ConvertSubsetToSet(1, 1);
    ASSERT_EQ(dls->GetNumberOfSets(), 3);
    EXPECT_EQ(Counts(1), (std::vector<int>{4}));
    EXPECT_EQ(Counts(2), (std::vector<int>{4, 4}));
    EXPECT_FALSE(dls->GetSubset(2, 0)->IsHalt());
    EXPECT_EQ(Counts(3), (std::vector<int>{8}));
    EXPECT_EQ(dls->GetCurrentSet(), 2);
    ExpectInStep();
    ExpectPoint(p->GetPositionAt(2, 0), VECTOR3(1, 5, 0));
    ExpectPoint(p->GetPositionAt(3, 0), VECTOR3(2, 0, 0));
    EXPECT_TRUE(p->HasSubset(2, 1));

    // The last set can be split too.
    dls->ConvertSubsetToSet(2, 1);
    ASSERT_EQ(dls->GetNumberOfSets(), 4);
    EXPECT_EQ(Counts(3), (std::vector<int>{4}));
    ExpectInStep();
}

TEST_F(SetListEditing, SetList_ResizingSetsRepairsTheMovesAndThePosition) {
    Build({{8}, {8}, {8}});
    AddWalker();
    dls->SetCurrentSetAndCount(2, 6);
    dls->SetCountsForSet(2, 4);
    EXPECT_EQ(dls->GetCountsForSet(2), 4);
    // Count 6 no longer exists in a set of 4, so the position goes to its last count, 3.
    EXPECT_EQ(dls->GetCurrentCount(), 3);
    ExpectInStep();

    dls->SetSetCountsKeepingNext(1, 2);
    EXPECT_EQ(dls->GetCountsForSet(1), 8);
    // Set 2 gains 2 counts and set 3 gives them up: 4 + 8 before, 6 + 6 after.
    dls->SetSetCountsKeepingNext(2, 6);
    EXPECT_EQ(dls->GetCountsForSet(2), 6);
    EXPECT_EQ(dls->GetCountsForSet(3), 6);
    ExpectInStep();
}

TEST_F(SetListEditing, SetList_ShrinkingASetBelowTheCurrentCountGoesToItsRealLastCount) {
    Build({{8}, {4, 4, 8}, {8}});
    AddWalker();
    // Every subset keeps a count: asked for 6, the set of 4 + 4 + 8 keeps 4 + 4 + 1.
    dls->SetCurrentSetAndCount(2, 14);
    dls->SetCountsForSet(-1, 6);
    EXPECT_EQ(dls->GetCountsForSet(2), 9);
    EXPECT_EQ(dls->GetCurrentSet(), 2);
    // The position has to follow the 9 counts the set really got: the last is 8, not the 5 that
    // the requested 6 would give.
    EXPECT_EQ(dls->GetCurrentCount(), 8);
    ExpectInStep();
    // Resizing another set leaves the current count where it is.
    dls->SetCurrentSetAndCount(1, 6);
    dls->SetCountsForSet(2, 4);
    EXPECT_EQ(dls->GetCurrentSet(), 1);
    EXPECT_EQ(dls->GetCurrentCount(), 6);
}

TEST_F(SetListEditing, SetList_SplittingAndMergingSubsetsKeepsPerformersInStep) {
    Build({{8}, {8}});
    AddWalker();
    // The drill is split first, because the index it returns tells the performer list where to
    // insert. Count 5 cuts the 8 into 5 and 3.
    const int index = dls->SplitSubsetAt(1, 5);
    list->InsertSubsetForAll(1, index, true);
    list->AddSubsetForGroup(1, index, 5, std::unique_ptr<PerformerGroup>(list->CreateAllPerformersGroup(1, 0)).get());
    EXPECT_EQ(Counts(1), (std::vector<int>{5, 3}));
    auto p = list->GetPerformerList().front();
    EXPECT_TRUE(p->HasSubset(1, 1));
    ExpectInStep();

    // Merging goes the other way round: the performers first, then the drill, whose subset 0 takes
    // the 3 counts back to make 8.
    list->DeleteSubsetForAll(1, 1);
    dls->DeleteSubset(1, 1);
    EXPECT_EQ(Counts(1), (std::vector<int>{8}));
    EXPECT_FALSE(p->HasSubset(1, 1));
    ExpectInStep();

    dls->SetCurrentSetAndCount(1, 2);
    EXPECT_FALSE(dls->IsCurrentCountSubsetStart());
    dls->SetCurrentSetAndCount(1, 0);
    EXPECT_TRUE(dls->IsCurrentCountSubsetStart());
}

TEST_F(SetListEditing, SetList_HaltFlagsFollowWhetherAnyPerformerMoves) {
    Build({{4, 4}, {8}, {8}});
    AddWalker();
    auto p = list->GetPerformerList().front();
    p->AddSubset(1, 1, 4);
    // The subset gets the same point as the set, so nobody moves during subset 0 and it becomes a
    // halt. During subset 1 the performer goes on to (2, 0), and during set 2 to (3, 0).
    p->SetFieldPosition(VECTOR3(1, 0, 0), 1, 1);
    dls->SetHaltFlagsFromPerformers();
    EXPECT_TRUE(dls->GetSubset(1, 0)->IsHalt());
    EXPECT_FALSE(dls->GetSubset(1, 1)->IsHalt());
    EXPECT_FALSE(dls->GetSubset(2, 0)->IsHalt());
}
