/*
 * Checks the texts and numbers by which a list of sets names its parts: set and subset labels,
 * rehearsal marks, running subset indexes and printed pages. The cases build sets from lists of
 * subset lengths, flag some subsets as halts or marks, and compare the lookups, including the way
 * back from an index or page to its subset. Sets count from 1; subsets, running indexes and pages
 * count from 0.
 */
#include "sets/ProductionInfo.h"

#include "SetsTestSupport.h"

class SetLabels : public SetListFixture {
protected:
    // Gives the list's own subset, so flags set through it show in the labels.
    Subset* At(int set, int subset) { return dls->GetDrillSetAt(set)->GetSubset(subset); }
    // Rehearsal marks on the first subset of every set from 1 to n.
    void MarkSets(int n) {
        for (int s = 1; s <= n; ++s) At(s, 0)->SetRehearsalMark(true);
    }
};

TEST_F(SetLabels, LabelsNameHaltsAndLetterTheOthersFromTheStartingSet) {
    Build({{4}, {4}, {4, 4, 4}});
    // Numbering starts at 10, so set 3 reads as 10 + 3 - 1 = 12.
    dls->SetStartingSet(10);
    At(3, 1)->SetHalt(true);
    EXPECT_EQ(dls->GetSetSubsetLabel(3, 0), "12");
    EXPECT_EQ(dls->GetSetSubsetLabel(3, 1), "12Halt");
    // The halt takes no letter, so the third subset is A and not B.
    EXPECT_EQ(dls->GetSetSubsetLabel(3, 2), "12A");
    EXPECT_EQ(dls->GetSubsetLabel(3, 0, true), "");
    EXPECT_EQ(dls->GetSubsetLabel(3, 1, true), " Subset Halt");
    EXPECT_EQ(dls->GetSubsetLabel(3, 2, true), " Subset A");
}

TEST_F(SetLabels, RehearsalMarksCountFromTheSegmentsLetter) {
    std::vector<std::vector<int>> sets(60, std::vector<int>{4});
    Build(sets);
    // No subset is marked yet.
    EXPECT_EQ(dls->GetRehearsalMarkText(5, 0), "[Top]");
    MarkSets(60);
    EXPECT_EQ(dls->GetRehearsalMarkText(1, 0), "[A]");
    EXPECT_EQ(dls->GetRehearsalMarkText(26, 0), "[Z]");
    EXPECT_EQ(dls->GetRehearsalMarkText(27, 0), "[AA]");
    EXPECT_EQ(dls->GetRehearsalMarkText(53, 0), "[ABA]");
    // A position past the end reads as the last subset of the last set.
    EXPECT_EQ(dls->GetRehearsalMarkText(99, 0), dls->GetRehearsalMarkText(60, 0));

    ProductionInfo show;
    show.GetSegmentAt(0)->SetStartingRehearsalMarkLetter('C');
    dls->SetProduction(&show);
    EXPECT_EQ(dls->GetRehearsalMarkText(1, 0), "[C]");
    dls->SetCurrentSetAndCount(2, 0);
    // -1, -1 asks for the current position, set 2, which is one letter after C.
    EXPECT_EQ(dls->GetRehearsalMarkText(-1, -1), "[D]");
    // The production is local to this body and is destroyed before the fixture's teardown, so the
    // list lets go of it first.
    dls->SetProduction(nullptr);

    // An empty override still replaces the generated letter.
    At(40, 0)->SetRehearsalMarkOverride(wxString());
    EXPECT_EQ(dls->GetRehearsalMarkText(40, 0), "[]");
    At(41, 0)->SetRehearsalMarkOverride(wxString("Coda"));
    EXPECT_EQ(dls->GetRehearsalMarkText(41, 0), "[Coda]");
}

TEST_F(SetLabels, HasRehearsalMarkNeedsAnExistingSubset) {
    Build({{4, 4}});
    At(1, 1)->SetRehearsalMark(true);
    EXPECT_TRUE(dls->HasRehearsalMark(1, 1));
    EXPECT_FALSE(dls->HasRehearsalMark(1, 0));
    SetsLogCapture log;
    // Here -1, -1 does not mean the current position; it is looked up as given and logged.
    EXPECT_FALSE(dls->HasRehearsalMark(-1, -1));
    EXPECT_TRUE(log.Contains("DLS::HasRehearsalMark: Subset doesn't exist set=-1, subset=-1"));
}

TEST_F(SetLabels, RunningIndicesAndTheirInverse) {
    Build({{4}, {4, 4, 4}, {4}});
    // One subset in set 1 plus subset 1 gives 2; set 3 starts at 1 + 3 = 4.
    EXPECT_EQ(dls->GetRunningSubsetIndex(2, 1), 2);
    EXPECT_EQ(dls->GetRunningSubsetIndex(3, 0), 4);
    int set = -7, subset = -7;
    dls->GetSetAndSubsetFromIndex(2, &set, &subset);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(subset, 1);
    dls->GetSetAndSubsetFromIndex(4, &set, &subset);
    EXPECT_EQ(set, 3);
    EXPECT_EQ(subset, 0);
    set = subset = -7;
    // The five subsets have indexes 0 to 4, so 5 finds nothing and leaves both outputs as they
    // were.
    dls->GetSetAndSubsetFromIndex(5, &set, &subset);
    EXPECT_EQ(set, -7);
    EXPECT_EQ(subset, -7);
    // Count 9 is past the first two subsets of 4, so it falls in subset 2: 1 + 2 = 3.
    dls->SetCurrentSetAndCount(2, 9);
    EXPECT_EQ(dls->GetCurrentRunningSubsetIndex(), 3);
}

TEST_F(SetLabels, PagesSkipHaltsAndMapBackToTheirSubsets) {
    Build({{4}, {4, 4, 4}});
    At(2, 1)->SetHalt(true);  // set 2 prints subsets 0 and 2
    EXPECT_EQ(dls->GetNumberOfPages(), 3);
    EXPECT_EQ(dls->GetPageNumber(2, 0), 1);
    EXPECT_EQ(dls->GetPageNumber(2, 2), 2);
    struct Case { int page, set, subset; };
    for (const Case c : {Case{0, 1, 0}, Case{1, 2, 0}, Case{2, 2, 2}}) {
        int set = -1, subset = -1;
        dls->GetSetAndSubsetFromPage(c.page, &set, &subset);
        EXPECT_EQ(set, c.set) << "page " << c.page;
        EXPECT_EQ(subset, c.subset) << "page " << c.page;
    }
    int set = -1, subset = -1;
    // Pages run from 0 to 2, so page 3 writes no set.
    dls->GetSetAndSubsetFromPage(3, &set, &subset);
    EXPECT_EQ(set, -1);
}
