/*
 * Tests the registry that owns groups and looks them up by name: creating groups on demand,
 * copying, removing members and deleting groups. Adding a performer under an unknown name creates
 * the group with the registry's default tracking, and removing the last member deletes it.
 * Pointers from FindGroup are therefore short-lived, and the tests look groups up again after each
 * change. The fixture supplies three listed performers and holds references to them.
 */
#include "support/NamedPerformer.h"
#include "performers/Groups.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"

#include <gtest/gtest.h>

class GroupsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        for (const char* name : {"1", "2", "3"}) {
            performers.push_back(cdz::test::AddNamedPerformer(name));
        }
    }
    void TearDown() override { PerformerListSingleton::DestroyInstance(); }
    std::vector<std::shared_ptr<Performer>> performers;
};

TEST_F(GroupsFixture, Groups_CreatesGroupsWithItsDefaultTrackingAndFindsTheFirstOfAName) {
    Groups tracked(true);
    EXPECT_TRUE(tracked.AddToPerformerGroup(performers[0], "Brass"));
    EXPECT_TRUE(tracked.AddToPerformerGroup(performers[1], "Brass"));
    EXPECT_FALSE(tracked.AddToPerformerGroup(performers[1], "Brass"));
    EXPECT_EQ(tracked.GetGroupMemberCount("Brass"), 2);
    EXPECT_EQ(tracked.GetGroupMemberCount("None"), 0);
    EXPECT_EQ(tracked.FindGroup("None"), nullptr);
    EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"Brass"});

    // The registry takes ownership of this pointer, so the test does not delete it. Names need not
    // be unique: lookup keeps returning the group created first.
    auto second = new PerformerGroup("Brass", true, false);
    tracked.AddGroup(second);
    EXPECT_NE(tracked.FindGroup("Brass"), second);

    // With default tracking off, the performer records the owning group but is not told its name.
    Groups quiet(false);
    quiet.AddToPerformerGroup(performers[2], "Instrument");
    EXPECT_TRUE(performers[2]->GetGroupNames().empty());
    EXPECT_EQ(performers[2]->GetOwningGroups().size(), 1u);

    EXPECT_TRUE(quiet.AddToObjectGroup(performers[0], "PLS"));
    EXPECT_EQ(quiet.FindGroup("PLS")->GetType(), Group::TYPE_OBJECT);
}

TEST_F(GroupsFixture, Groups_CopyGroupReplacesTheTargetAndTakesTheSourceFlagsLast) {
    PerformerGroup source("Src", true, true);
    source.SetDescription("d");
    source.SetColour(VECTOR4(0, 1, 0, 1));
    source.Add(performers[0]);
    source.Add(performers[1]);

    Groups registry(false);
    registry.AddToPerformerGroup(performers[2], "Target");
    // The registry made this group untracked. Turning tracking on and telling the member by hand
    // recreates the state of a tracked group, so that the notice sent on its replacement can be
    // seen.
    registry.FindGroup("Target")->SetTrackMembership(true);
    performers[2]->OnAddedToGroup("Target");

    EXPECT_TRUE(registry.CopyGroup(&source, "Target"));
    EXPECT_EQ(registry.GetGroupCount(), 1);
    // Looked up only after the copy, because the old target has been replaced.
    Group* copy = registry.FindGroup("Target");
    EXPECT_EQ(copy->GetType(), Group::TYPE_PERFORMER);
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetDescription(), "d");
    // The source's tracking flag wins over the registry's default, but it is applied after the
    // members were added, which is why they were not told.
    EXPECT_TRUE(copy->GetTrackMembership());
    EXPECT_TRUE(copy->IsFromSet());
    EXPECT_EQ(copy->GetColour(), VECTOR4(0, 1, 0, 1));
    // The old target told its member it left; the new members were not told (registry tracking off).
    EXPECT_TRUE(performers[2]->GetGroupNames().empty());
    EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"Src"});

    // A null source reports failure, yet the target is still removed, leaving the registry empty.
    EXPECT_FALSE(registry.CopyGroup(nullptr, "Target"));
    EXPECT_EQ(registry.GetGroupCount(), 0);
}

TEST_F(GroupsFixture, Groups_RemoveFromGroupDeletesAGroupWithItsLastMember) {
    Groups registry(true);
    registry.AddToPerformerGroup(performers[0], "A");
    registry.AddToPerformerGroup(performers[1], "A");
    registry.AddToPerformerGroup(performers[0], "B");

    registry.RemoveFromGroup("1", "A", false);
    EXPECT_EQ(registry.GetGroupMemberCount("A"), 1);
    // Takes out the last member, which deletes the group along with it.
    registry.RemoveFromGroup("2", "A", false);
    EXPECT_EQ(registry.FindGroup("A"), nullptr);
    // Group A no longer exists while B does; the call must leave B alone.
    registry.RemoveFromGroup("2", "A", false);
    EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"B"});

    registry.RemoveFromGroup("1", "B", false);
    EXPECT_EQ(registry.GetGroupCount(), 0);
    registry.RemoveFromGroup("1", "B", false);  // logs: no groups
}

TEST_F(GroupsFixture, Groups_RemoveGroupFromGroupStopsOnceTheTargetIsGone) {
    Groups registry(true);
    for (int i = 0; i < 3; ++i) registry.AddToPerformerGroup(performers[i], "Source");
    registry.AddToPerformerGroup(performers[0], "Target");
    registry.AddToPerformerGroup(performers[2], "Other");

    // The first name is the group that loses members, the second the one whose members are walked.
    // Target holds only performer 1, so the first removal deletes it, and the walk must stop
    // before looking for 2 and 3 in a group that is gone.
    registry.RemoveGroupFromGroup("Target", "Source", false);
    EXPECT_EQ(registry.FindGroup("Target"), nullptr);
    EXPECT_EQ(registry.GetGroupMemberCount("Source"), 3);
    // Neither name exists here, and the call has to return quietly.
    registry.RemoveGroupFromGroup("Target", "Missing", false);

    // A group emptied into itself is refused rather than deleted while walked.
    registry.RemoveGroupFromGroup("Source", "Source", false);
    EXPECT_EQ(registry.GetGroupMemberCount("Source"), 3);
}

TEST_F(GroupsFixture, Groups_DeleteAllGroupsDeletesNamesakesAndSetTrackMembershipAppliesToAll) {
    Groups registry(true);
    // Two groups under one name: deleting by name alone could miss the second, so the count must
    // reach zero.
    registry.AddGroup(new PerformerGroup("Same", true, false));
    registry.AddGroup(new PerformerGroup("Same", true, false));
    // Lookup returns the first namesake. Tracking is still on, so the performer is told the name
    // now.
    registry.FindGroup("Same")->Add(performers[0]);
    // Changes groups that already exist as well as the default for later ones.
    registry.SetTrackMembership(false, true);
    EXPECT_FALSE(registry.FindGroup("Same")->GetTrackMembership());
    EXPECT_FALSE(registry.GetDefaultTracking());
    registry.DeleteAllGroups(false);
    EXPECT_EQ(registry.GetGroupCount(), 0);
    EXPECT_TRUE(performers[0]->GetOwningGroups().empty());
    // Told when added (tracking was on), not told when the untracked group went.
    EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"Same"});
}
