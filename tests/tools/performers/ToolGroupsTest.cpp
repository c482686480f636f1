/*
 * Tests ToolGroups directly on the performer and set singletons, with no panel or window involved.
 * A test picks a group with SetCurrentGroup(), whose flag chooses between permanent groups and
 * those of the current set, turns split mode on, feeds hits to ProcessGroupHit() and lets
 * SplitCurrentGroup() cut at the collected points. Whether the current group is a copy owned by
 * the tool or the stored group itself is checked throughout, since a copy can share its name with
 * a user's group that must survive.
 */
#include "tools/performers/ToolGroups.h"

#include "forms/FormLine.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Eight performers 1..8, a permanent group "Line" of all of them, one set.
class GroupsToolFixture : public ::testing::Test {
protected:
    // Both singletons are dropped first, so performers, groups or sets left by other tests cannot
    // change the numbering here. Performer i gets the name i + 1: indices 0 to 2 are performers 1
    // to 3 on "Snare", and the other five play "Tenors".
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, false, true);
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
        for (int i = 0; i < 8; ++i) {
            auto performer = List()->AddNewPerformer(float(i), 0, PerformerModels::kMaleModelName);
            performer->SetInstrument(i < 3 ? "Snare" : "Tenors");
            List()->GetGroups().AddToPerformerGroup(performer, "Line");
        }
    }
    void TearDown() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
    }
    static PerformerListSingleton* List() { return PerformerListSingleton::GetInstance(); }
    // A missing group and an empty one both give an empty list. Tests that care about the
    // difference also call FindGroup().
    static std::vector<std::string> Members(const std::string& name) {
        std::vector<std::string> names;
        if (Group* group = List()->GetGroups().FindGroup(name)) {
            for (int i = 0; i < group->GetCount(); ++i) names.push_back(group->GetPerformerAt(i)->GetName());
        }
        return names;
    }
};

// Points are zero-based member indices in the order they are picked, and each cut falls after the
// member at that index.
struct SplitCase {
    const char* name;
    std::vector<int> points;
    std::vector<std::vector<std::string>> pieces;  // Line-1, Line-2, ... (empty: no such group)
};

class GroupsToolSplit : public GroupsToolFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(GroupsToolSplit, CutsTheGroupIntoNumberedPermanentGroupsAndDropsIt) {
    ToolGroups tool;
    tool.SetCurrentGroup("Line", true);
    ASSERT_TRUE(tool.HasCurrentGroup());
    tool.SetSplitMode(true);
    for (int point : GetParam().points) {
        // The middle number says which permanent group was hit, and "Line" is the first, so 0. The
        // last number is the segment, which becomes the split point.
        const int names[] = {0, 0, point};
        tool.ProcessGroupHit(3, names);
    }
    // The pieces are stored as permanent groups while the original is removed, so the tool must
    // also let go of its current group.
    tool.SplitCurrentGroup();
    EXPECT_FALSE(tool.HasCurrentGroup());
    EXPECT_EQ(List()->GetGroups().FindGroup("Line"), nullptr);
    for (size_t k = 0; k < GetParam().pieces.size(); ++k) {
        const std::string piece = "Line-" + std::to_string(k + 1);
        EXPECT_EQ(Members(piece), GetParam().pieces[k]) << piece;
        // Members() cannot tell an empty group from none, so the lookup is checked as well.
        if (GetParam().pieces[k].empty()) {
            EXPECT_EQ(List()->GetGroups().FindGroup(piece), nullptr) << "no group for an empty piece";
        }
    }
}

// Points 5, 2 are put in order first: members 0 to 2, 3 to 5 and 6 to 7. With 2, 2 the second
// piece would run from 3 to 2 and is empty, yet its number stays used, so the rest is "Line-3".
// With 1, 9 the last index is 7, so the second piece takes 2 to 7 and nothing is left for a third.
// The lambda turns each case's name into part of the test name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Points, GroupsToolSplit,
    ::testing::Values(
        SplitCase{"NoPointsRenamesTheWhole", {}, {{"1", "2", "3", "4", "5", "6", "7", "8"}}},
        SplitCase{"TwoPointsGiveThreePieces", {5, 2}, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8"}}},
        SplitCase{"ARepeatedPointLeavesAGap", {2, 2}, {{"1", "2", "3"}, {}, {"4", "5", "6", "7", "8"}}},
        SplitCase{"APointPastTheEndTakesTheRest", {1, 9}, {{"1", "2"}, {"3", "4", "5", "6", "7", "8"}, {}}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Splitting a copy (here the instrument group "Snare") cuts the copy's members;
// the user's own permanent group of that name is not the one cut and stays.
TEST_F(GroupsToolFixture, SplittingACopyKeepsTheUsersGroupOfTheSameName) {
    // Performer 8 plays "Tenors", so this user group shares no member with the instrument group of
    // the same name and the two are easy to tell apart.
    List()->GetGroups().AddToPerformerGroup(List()->GetPerformerByName("8"), "Snare");
    ToolGroups tool;
    tool.SetCurrentGroup("Snare", true);
    ASSERT_TRUE(tool.OwnsCurrentGroup());
    tool.SetSplitMode(true);
    // No points were picked, so the whole copy becomes one piece, "Snare-1".
    tool.SplitCurrentGroup();
    EXPECT_EQ(Members("Snare"), std::vector<std::string>{"8"});
    EXPECT_EQ(Members("Snare-1"), (std::vector<std::string>{"1", "2", "3"}));

    // A set group cut into permanent pieces leaves a permanent group of its name alone.
    ToolGroups::GetSetGroups()->AddToPerformerGroup(List()->GetPerformerByName("1"), "Line");
    tool.SetCurrentGroup("Line", false);
    ASSERT_TRUE(tool.HasCurrentGroup());
    // Here the tool refers to the set's own group, not to a copy. Ownership alone therefore cannot
    // decide whether the permanent "Line" is dropped: the split has to know where the group came
    // from.
    ASSERT_FALSE(tool.OwnsCurrentGroup());
    tool.SplitCurrentGroup();
    EXPECT_EQ(Members("Line").size(), 8u);
    EXPECT_NE(ToolGroups::GetSetGroups()->FindGroup("Line"), nullptr);
}

TEST_F(GroupsToolFixture, OnlySegmentsOfTheCurrentGroupBecomeSplitPoints) {
    List()->GetGroups().AddToPerformerGroup(List()->GetPerformerByName("1"), "Other");
    ToolGroups tool;
    tool.SetCurrentGroup("Line", true);
    // The middle numbers differ: 1 is "Other", the second permanent group, and 0 is "Line". Both
    // hits name segment 4, so only the group can decide which one counts.
    const int other[] = {0, 1, 4};
    const int line[] = {0, 0, 4};
    // The same hit is sent again once split mode is on, which shows that the mode and not the hit
    // made the difference.
    tool.ProcessGroupHit(3, line);
    EXPECT_TRUE(tool.GetSplitPoints().empty()) << "outside split mode";
    tool.SetSplitMode(true);
    tool.ProcessGroupHit(3, other);
    tool.ProcessGroupHit(3, line);
    EXPECT_EQ(tool.GetSplitPoints(), std::vector<int>{4});
}

TEST_F(GroupsToolFixture, LookupsPreferInstrumentsThenFormsOverUserGroups) {
    // A user group named like an instrument is hidden by the instrument group.
    List()->GetGroups().AddToPerformerGroup(List()->GetPerformerByName("8"), "Snare");
    ToolGroups tool;
    tool.SetCurrentGroup("Snare", true);
    ASSERT_TRUE(tool.HasCurrentGroup());
    EXPECT_TRUE(tool.OwnsCurrentGroup());
    // Three members means the instrument group was found; the user's group of that name holds one.
    EXPECT_EQ(tool.GetCurrentGroup()->GetCount(), 3);

    // In the subset a form wins over a set group of its name.
    auto line = std::make_shared<FormLine>();
    line->AddFirstDot(VECTOR3(0, 0, 0));
    DrillSet* set = DrillSetListSingleton::GetInstance()->GetDrillSetAt(1);
    set->AddForm(line);
    const std::string formName = line->GetName();
    // Takes the form's own name, so a lookup in the set has two candidates.
    ToolGroups::GetSetGroups()->AddToPerformerGroup(List()->GetPerformerByName("2"), formName);
    EXPECT_TRUE(tool.IsAForm(wxString::FromUTF8(formName)));
    tool.SetCurrentGroup(formName, false);
    ASSERT_TRUE(tool.HasCurrentGroup());
    // A form's performers come as a copy owned by the tool, whereas a set group would be referred
    // to directly, so ownership reveals which candidate won.
    EXPECT_TRUE(tool.OwnsCurrentGroup());

    // The caller owns the returned group, hence the unique_ptr. An unknown name still gives an
    // object, empty and without a name, so callers test IsEmpty() and not for null.
    std::unique_ptr<PerformerGroup> missing(tool.GetGroupByName("Nobody", true));
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_EQ(missing->GetName(), "");
    std::unique_ptr<PerformerGroup> copy(tool.GetGroupByName("Line", true));
    EXPECT_EQ(copy->GetName(), "Line");
    EXPECT_EQ(copy->GetCount(), 8);

    tool.SetCurrentGroup("", true);
    EXPECT_FALSE(tool.HasCurrentGroup());
}

}  // namespace
