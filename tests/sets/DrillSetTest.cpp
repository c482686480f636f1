/*
 * Exercises how a drill set shares its counts among subsets, and how it treats forms, printed
 * pages and stored records. The static helpers cut one subset into pieces and read the sizes back,
 * so whole layouts can be compared as vectors. Simple cases work on a set of their own, while the
 * form cases build a full set list, because form names and the selection depend on its current
 * position. The record cases write a set to a text stream and read it into a second set, once
 * after editing the text into an older layout.
 */
#include "support/NamedPerformer.h"
#include "SetsTestSupport.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/Form.h"
#include "forms/FormArc.h"
#include "forms/FormLine.h"
#include "performers/Group.h"
#include "performers/PerformerTestSupport.h"

#include <sstream>

class DrillSetFixture : public SetListFixture {
protected:
    // A set of subsets with the given counts.
    static void Shape(DrillSet& set, const std::vector<int>& counts) {
        // The whole total goes in first, while the set still has one subset, and the cuts follow
        // at the running sums: {2, 2, 2} sets 6 counts and splits at 2 and 4. The last entry needs
        // no cut, since its end is the end of the set. Pass a new set; its last subset ends up as
        // the current one.
        int start = 0;
        int total = 0;
        for (int c : counts) total += c;
        set.SetCounts(total);
        for (size_t i = 0; i + 1 < counts.size(); ++i) {
            start += counts[i];
            set.SplitSubsetAt(start);
        }
    }
    static std::vector<int> Counts(const DrillSet& set) {
        std::vector<int> counts;
        for (int i = 0; i < set.GetSubsetCount(); ++i) counts.push_back(set.GetSubset(i)->GetCounts());
        return counts;
    }
};

TEST_F(DrillSetFixture, DrillSet_NewSetHasOneSubsetOfEightCounts) {
    DrillSet set;
    EXPECT_EQ(set.GetTempo(), 160.0f);
    EXPECT_EQ(set.GetSubsetCount(), 1);
    EXPECT_EQ(set.GetCurrentSubset(), 0);
    EXPECT_EQ(set.GetTotalCounts(), 8);
}

TEST_F(DrillSetFixture, DrillSet_SetCountsLetsTheLastSubsetAbsorbTheChange) {
    struct Case {
        std::vector<int> before;
        int total;
        std::vector<int> after;
    };
    // Earlier subsets keep their counts and the last takes what remains, but at least 1. For {4,
    // 4} a total of 10 leaves 10 - 4 = 6, while a total of 3 would leave -1 and gives 1, so that
    // set ends with 5 counts.
    const Case cases[] = {
        {{4, 4}, 10, {4, 6}}, {{4, 4}, 3, {4, 1}}, {{8}, 5, {5}}, {{8}, 0, {1}}, {{2, 2, 2}, 4, {2, 2, 1}}};
    for (const Case& c : cases) {
        DrillSet set;
        Shape(set, c.before);
        set.SetCounts(c.total);
        EXPECT_EQ(Counts(set), c.after) << c.total;
    }
}

TEST_F(DrillSetFixture, DrillSet_FindsTheSubsetHoldingACount) {
    DrillSet set;
    Shape(set, {4, 4});
    // Each row holds a count, the expected offset and the expected subset. Count 7 lies 3 past the
    // start of subset 1. Counts 8 and -1 are outside the set and give offset -1, yet the output
    // index is still written, which the starting value -9 makes visible.
    const int cases[][3] = {{0, 0, 0}, {4, 0, 1}, {7, 3, 1}, {8, -1, 1}, {-1, -1, 1}};
    for (const auto& c : cases) {
        int subset = -9;
        EXPECT_EQ(set.GetCountOffsetInSubset(c[0], &subset), c[1]) << c[0];
        EXPECT_EQ(subset, c[2]) << c[0];
    }
    EXPECT_TRUE(set.IsSubsetStart(0));
    EXPECT_TRUE(set.IsSubsetStart(4));
    EXPECT_FALSE(set.IsSubsetStart(2));
    EXPECT_FALSE(set.IsSubsetStart(8));
    // A reversed pair still gives a positive distance. Index 2, one past the last subset, stands
    // for the end of the set, so the result is 4 + 4 = 8; index 3 is beyond that and gives 0.
    EXPECT_EQ(set.GetCountsBetweenSubsets(1, 0), 4);
    EXPECT_EQ(set.GetCountsBetweenSubsets(0, 2), 8);
    EXPECT_EQ(set.GetCountsBetweenSubsets(0, 3), 0);
    // The second argument is an amount to start from: 10 plus the 4 counts of subset 0.
    EXPECT_EQ(set.GetCountsBeforeSubset(1, 10), 14);
}

TEST_F(DrillSetFixture, DrillSet_SplitAndMergeSubsets) {
    DrillSet set;
    set.GetSubset(0)->SetAuxPoint(VECTOR2(2, 3));
    EXPECT_EQ(set.SplitSubsetAt(6), 1);
    EXPECT_EQ(Counts(set), (std::vector<int>{6, 2}));
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    EXPECT_EQ(set.GetSubset(1)->GetAuxPoint(), VECTOR2(2, 3));
    // A result of 0 means that no cut was made; a new subset has index 1 or higher, so the two
    // can't be confused. Count 8 is the end of the set.
    EXPECT_EQ(set.SplitSubsetAt(8), 0);
    EXPECT_EQ(set.SplitSubsetAt(6), 0);  // a subset start: no subset of 0 counts
    EXPECT_EQ(Counts(set), (std::vector<int>{6, 2}));

    // Subset 0 has nothing before it and subset 5 doesn't exist, so both calls leave the set as it
    // is.
    set.MergeSubsetIntoPrevious(0);
    set.MergeSubsetIntoPrevious(5);
    EXPECT_EQ(set.GetSubsetCount(), 2);
    set.MergeSubsetIntoPrevious(1);
    EXPECT_EQ(Counts(set), (std::vector<int>{8}));
    EXPECT_EQ(set.GetCurrentSubset(), 0);

    DrillSet other;
    Shape(other, {3, 5});
    // The subsets move instead of being copied: the source is left with none, not even a subset 0.
    set.AppendSubsetsFrom(other);
    EXPECT_EQ(Counts(set), (std::vector<int>{8, 3, 5}));
    EXPECT_EQ(other.GetSubsetCount(), 0);
}

TEST_F(DrillSetFixture, DrillSet_OutOfRangeSubsetsFallBackToSubsetZero) {
    DrillSet set;
    Shape(set, {4, 4});
    EXPECT_EQ(set.GetSubset(9), set.GetSubset(0));
    // -1 means the current subset, which is 1 here because each split in Shape selects the new
    // piece.
    EXPECT_EQ(set.GetSubset(-1), set.GetSubset(1));
    set.SetCurrentSubset(7);
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    // The saving variant remembers subset 1 before it moves to 0, which gives the restore
    // something to return to.
    set.SetCurrentSubsetSaving(0);
    set.RestorePreviousSubset();
    EXPECT_EQ(set.GetCurrentSubset(), 1);
    SetsLogCapture log;
    EXPECT_EQ(&set.GetTextCtrlList(5), &set.GetSubset(0)->GetTextCtrlList());
    EXPECT_TRUE(log.Contains("DrillSet::GetTextCtrlList: subset=5 is not in range."));
}

TEST_F(DrillSetFixture, DrillSet_PrintedPagesSkipHalts) {
    DrillSet set;
    Shape(set, {2, 2, 2});
    set.GetSubset(1)->SetHalt(true);
    EXPECT_EQ(set.GetPrintedSubsetCount(), 2);
    int index = -1;
    // Page indexes start at 0 and pass over the halt, so page 1 is subset 2, whose real index
    // comes back through the pointer. Two pages exist, so page 2 gives null.
    EXPECT_EQ(set.GetPrintedSubset(1, &index), set.GetSubset(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(set.GetPrintedSubset(2, &index), nullptr);
    // Ahead of subset 2 only subset 0 is not a halt, which gives 1. Index 3 is out of range and
    // gives 0.
    EXPECT_EQ(set.GetNonHaltSubsetsUpTo(2), 1);
    EXPECT_EQ(set.GetNonHaltSubsetsUpTo(3), 0);
}

TEST_F(DrillSetFixture, DrillSet_ReadingClampsTempoAndClearsAFirstHalt) {
    const std::pair<float, float> cases[] = {{20, 40}, {500, 300}, {123, 123}};
    for (auto [stored, expected] : cases) {
        DrillSet set;
        set.SetTempo(stored);
        set.GetSubset(0)->SetHalt(true);
        std::stringstream stream;
        {
            cdz::files::TextOArchive oa(stream);
            oa << static_cast<const DrillSet&>(set);
        }
        DrillSet back;
        SetsLogCapture log;
        {
            cdz::files::CheckedTextIArchive ia(stream);
            ia >> back;
        }
        EXPECT_EQ(back.GetTempo(), expected);
        EXPECT_FALSE(back.GetSubset(0)->IsHalt());
        EXPECT_TRUE(log.Contains("DrillSet::Load - isHalt is True for first Subset -> setting isHalt to False"));
    }
}

TEST_F(DrillSetFixture, DrillSet_AddFormNamesAfterTheLastFormAndSelectsIt) {
    Build({{8}, {8}, {2, 2, 2, 2}, {8}});
    // Count 5 of a {2, 2, 2, 2} set falls in its third subset, hence "Subset 2" in the names
    // below.
    dls->SetCurrentSetAndCount(3, 5);
    DrillSet* set = dls->GetDrillSetAt(3);
    auto first = std::make_shared<FormLine>();
    set->AddForm(first);
    EXPECT_EQ(first->GetName(), "Form 0 Set 3 Subset 2");
    EXPECT_TRUE(first->IsEditMode());
    // The next number comes from the last form's name, not from how many forms there are: after
    // "Form 4" follows 5, although the subset holds one form.
    first->SetName("Form 4 Set 3 Subset 2");
    auto second = std::make_shared<FormLine>();
    set->AddForm(second);
    EXPECT_EQ(second->GetName(), "Form 5 Set 3 Subset 2");
    EXPECT_FALSE(first->IsEditMode());
    // Adding deselects the others: the new form is the whole selection.
    ASSERT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    EXPECT_EQ(dls->GetFormSelection().GetFormAt(0), second);

    second->SetEditMode(true);
    first->SetEditMode(true);
    set->DeSelectAllForms(second->GetName());
    EXPECT_TRUE(second->IsEditMode());
    EXPECT_FALSE(first->IsEditMode());
    // Edit mode and selection are separate states: the second form is in edit mode and still
    // doesn't count as selected until Select is called.
    EXPECT_EQ(set->GetFirstSelectedForm(), nullptr);
    second->Select();
    EXPECT_EQ(set->GetFirstSelectedForm(), second);

    set->RemoveSelectedForms();
    EXPECT_EQ(set->GetFormByName("Form 5 Set 3 Subset 2"), nullptr);
    set->RemoveFormByName("Form 4 Set 3 Subset 2");
    EXPECT_TRUE(set->GetSubset(-1)->GetForms().empty());

    // Moving the position clears the selection.
    dls->SetCurrentSetAndCount(1, 0);
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 0);
}

TEST_F(DrillSetFixture, DrillSet_OldRecordsCarryTheSubsetGroupsAfterTheTempo) {
    auto performer = cdz::test::AddNamedPerformer("7");
    DrillSet set;
    std::stringstream stream;
    {
        cdz::files::TextOArchive oa(stream);
        oa << static_cast<const DrillSet&>(set);
    }
    std::string text = stream.str();
    const std::string v1 = "archive 18 0 1 ";
    const size_t header = text.find(v1);
    ASSERT_NE(header, std::string::npos) << text;
    // Lowering the last number of this header from 1 to 0 marks the record as the older layout, so
    // the reader looks for groups after the tempo.
    text.replace(header, v1.size(), "archive 18 0 0 ");
    // One group record of the old kind with its member names: "Brass" holding 7 and 8.
    text.pop_back();
    text += " 1 0 0 5 Brass 4 Lows 0 1 0 0 0 0 1 0 1 2 1 7 1 8\n";

    for (const float drillVersion : {0.8f, 0.9f}) {
        // The reader consults the drill version on the set list, so it must be set before the
        // read. At 0.8 the appended groups are reinstated; at 0.9 they are not.
        dls->drillVersion = drillVersion;
        DrillSet back;
        std::stringstream in(text);
        SetsLogCapture log;
        {
            cdz::files::CheckedTextIArchive ia(in);
            ia >> back;
        }
        const Group* brass = back.GetSubset(0)->GetGroups().FindGroup("Brass");
        if (drillVersion < 0.9f) {
            ASSERT_NE(brass, nullptr);
            EXPECT_EQ(brass->GetDescription(), "Lows");
            EXPECT_EQ(brass->GetColour(), VECTOR4(0, 1, 0, 1));
            // Only performer 7 was added, so 8 is logged as missing and left out of the group.
            EXPECT_EQ(brass->GetCount(), 1);
            EXPECT_TRUE(log.Contains("Subset::ReinstateGroups performer doesn't exist!"));
        } else {
            EXPECT_EQ(brass, nullptr);  // newer drills keep groups inside the subsets
        }
    }
    dls->drillVersion = 0.9f;
}

TEST_F(DrillSetFixture, DrillSet_ConvertFormTurnsAnArcIntoALineWithItsPerformers) {
    Build({{8}});
    DrillSet* set = dls->GetDrillSetAt(1);
    // A half circle from (1, 0) over the top to (-1, 0), as the arc tool leaves it.
    auto arc = std::make_shared<FormArc>();
    set->AddForm(arc);
    arc->SetOption(true);
    for (int i = 0; i < 3; ++i) arc->SetPoint(VECTOR2(1, 0), i);
    arc->SetPoint(VECTOR2(2, 1), 3);
    arc->Initialize(true);
    arc->MovePickedPoint(-1.0, 0.0, 3, {0, 0, 2});
    arc->SetOption(false);
    PerformerGroup members("members", false, false);
    for (const char* name : {"1", "2", "3"}) members.Add(cdz::test::AddNamedPerformer(name));
    arc->InsertGroup(members);
    ASSERT_EQ(arc->GetPerformerCount(), 3);
    // The name is kept because the arc leaves the set during conversion and the name is needed
    // afterwards to show that it is gone.
    const std::string arcName = arc->GetName();

    std::shared_ptr<Form> converted = set->ConvertForm(arcName);
    auto line = std::dynamic_pointer_cast<FormLine>(converted);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetEndPoint(0), arc->GetPoint(FormArc::POINT_START));
    EXPECT_EQ(line->GetEndPoint(1), arc->GetPoint(FormArc::POINT_END));
    // The line takes number 1, the one after the arc's 0, although it ends up as the only form.
    EXPECT_EQ(line->GetName(), "Form 1 Set 1 Subset 0");
    ASSERT_EQ(set->GetSubset(-1)->GetForms().size(), 1u);
    EXPECT_EQ(set->GetSubset(-1)->GetForms()[0], converted);
    EXPECT_EQ(line->GetPerformerCount(), 3);
    for (const char* name : {"1", "2", "3"}) {
        auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
        EXPECT_EQ(performer->GetFormName(1, 0), line->GetName()) << name;
        // The line runs from (1, 0) to (-1, 0), so performers moved from the arc onto it must have
        // y near 0.
        EXPECT_NEAR(performer->GetPosition()[1], 0.0f, 1e-4f) << name;
    }

    // A missing form, or one without the arc's two points, is left alone.
    SetsLogCapture log;
    EXPECT_EQ(set->ConvertForm(arcName), nullptr);
    EXPECT_TRUE(log.Contains("DrillSet::ConvertForm: Form " + arcName + " does not exist"));
    EXPECT_EQ(set->ConvertForm(line->GetName()), nullptr);
    EXPECT_EQ(set->GetSubset(-1)->GetForms()[0], converted);
    EXPECT_EQ(line->GetPerformerCount(), 3);
}
