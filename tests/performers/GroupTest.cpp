/*
 * Exercises groups of performers, in a performer-only and a general object flavour: membership,
 * ordering, sorting, relinking by name, copying and archiving. Results are read from two sides,
 * the items a group holds and the group names and owning groups a performer keeps about itself.
 * The fixture rebuilds the performer list around each test, while the drill set list lives on
 * between tests. Tests that need a performer to die must drop both the list's entry and their own
 * shared pointer.
 */
#include "support/NamedPerformer.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "performers/GroupData.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

class GroupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        list = PerformerListSingleton::GetInstance();
        // The set list is not destroyed between tests, so without this check each test would
        // append another set. The sorting test stores positions at set 1 and needs it to exist.
        if (DrillSetListSingleton::GetInstance()->GetNumberOfSets() == 0) {
            DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, false, true);
        }
        for (const char* name : {"1", "2", "3", "4", "5", "6"}) {
            performers.push_back(cdz::test::AddNamedPerformer(name));
        }
    }
    void TearDown() override { PerformerListSingleton::DestroyInstance(); }

    // Reads the name stored in each item, which can differ from the performer's current name after
    // a rename.
    std::vector<std::string> Names(const PerformerGroup& g) const {
        std::vector<std::string> names;
        for (const GroupItem& item : g) names.push_back(item.name);
        return names;
    }
    // Adds performers "1" to n in that order. There is no bounds check, so n must not exceed the
    // six that SetUp makes.
    void Fill(PerformerGroup& g, int n) {
        for (int i = 0; i < n; ++i) g.Add(performers[i]);
    }

    // Fetched anew in SetUp; it goes stale as soon as a test destroys the instance itself.
    PerformerListSingleton* list = nullptr;
    std::vector<std::shared_ptr<Performer>> performers;
};

TEST_F(GroupFixture, Group_MembersKnowTheTrackedGroupsThatHoldThem) {
    {
        PerformerGroup tracked("Trumpets", true, false);
        // The second argument turns membership tracking off. The performer then lists this group
        // among its owners but not among its group names, hence one name and two owners below.
        PerformerGroup selection("SELECTION", false, false);
        EXPECT_TRUE(tracked.Add(performers[0]));
        EXPECT_TRUE(selection.Add(performers[0]));
        EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"Trumpets"});
        EXPECT_EQ(performers[0]->GetOwningGroups().size(), 2u);

        // Duplicates by name are refused and change nothing.
        auto twin = std::make_shared<Performer>("1");
        EXPECT_FALSE(tracked.Add(performers[0]));
        EXPECT_FALSE(tracked.Add(twin));
        EXPECT_FALSE(tracked.Add(nullptr));
        EXPECT_EQ(tracked.GetCount(), 1);
        EXPECT_TRUE(twin->GetGroupNames().empty());
        EXPECT_TRUE(twin->GetOwningGroups().empty());

        // Only the untracked selection still holds the performer afterwards, so its owners drop
        // from two to one.
        EXPECT_TRUE(tracked.Remove("1"));
        EXPECT_TRUE(performers[0]->GetGroupNames().empty());
        EXPECT_EQ(performers[0]->GetOwningGroups().size(), 1u);
        // Leaves a member in each group when the scope ends, so both the tracked and the untracked
        // destructor have a performer to unlink.
        tracked.Add(performers[1]);
    }
    // Destroyed groups leave no member pointing at them and tell tracked members.
    EXPECT_TRUE(performers[0]->GetOwningGroups().empty());
    EXPECT_TRUE(performers[1]->GetOwningGroups().empty());
    EXPECT_TRUE(performers[1]->GetGroupNames().empty());
}

// An item copies the name when the performer is added. Lookup and removal go by that copy, so "1"
// still works after the rename and "99" finds nothing.
TEST_F(GroupFixture, Group_RenamedPerformerKeepsItsOldNameInTheItem) {
    PerformerGroup g("G", true, false);
    g.Add(performers[0]);
    performers[0]->SetName("99");
    EXPECT_FALSE(g.Contains("99"));
    EXPECT_TRUE(g.Contains("1"));
    EXPECT_TRUE(g.Remove("1"));
    EXPECT_TRUE(g.IsEmpty());
}

// Index that should become the first, and the order A, B, C should then have.
struct RotateCase {
    int start;
    std::vector<std::string> expected;
};
class GroupRotate : public ::testing::TestWithParam<RotateCase> {};
TEST_P(GroupRotate, RotateStartToWrapsNegativeAndIgnoresOutOfRange) {
    PerformerListSingleton::DestroyInstance();
    // These performers are not in the list, so this vector keeps them alive. Declared before the
    // groups, it is also destroyed after them.
    std::vector<std::shared_ptr<Performer>> keep;
    PerformerGroup pg("P", false, false);
    // Gets the same members, so both group classes are held to the same rotation rules.
    ObjectGroup og("O", false, false, false);
    for (const char* name : {"A", "B", "C"}) {
        keep.push_back(std::make_shared<Performer>(name));
        pg.Add(keep.back());
        og.Add(keep.back());
    }
    pg.RotateStartTo(GetParam().start);
    og.RotateStartTo(GetParam().start);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pg.GetObjectAt(i)->GetName(), GetParam().expected[i]);
        EXPECT_EQ(og.GetObjectAt(i)->GetName(), GetParam().expected[i]);
    }
}
// With three members, -1 wraps to index 2 and puts C first. -4 would wrap to -1, still out of
// range, so the order stays, as it does for 3. Test names may not contain a minus sign, so it is
// spelled out.
INSTANTIATE_TEST_SUITE_P(Starts, GroupRotate,
                         ::testing::Values(RotateCase{-1, {"C", "A", "B"}}, RotateCase{1, {"B", "C", "A"}},
                                           RotateCase{0, {"A", "B", "C"}}, RotateCase{3, {"A", "B", "C"}},
                                           RotateCase{-4, {"A", "B", "C"}}),
                         [](const auto& info) { return (info.param.start < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.start)); });

TEST_F(GroupFixture, Group_OrderingOperationsOfThePerformerGroup) {
    struct Case {
        int count;
        void (PerformerGroup::*op)();
        std::vector<std::string> expected;
    };
    // Even and odd refer to indexes from 0, so the even half holds the names 1, 3, 5. The Back
    // variants walk the odd half in reverse: five members give indexes 0, 2, 4, then 3, 1.
    const Case cases[] = {
        {6, &PerformerGroup::OrderEvenThenOdd, {"1", "3", "5", "2", "4", "6"}},
        {5, &PerformerGroup::OrderEvenThenOddBack, {"1", "3", "5", "4", "2"}},
        {6, &PerformerGroup::OrderEvenThenOddBack, {"1", "3", "5", "6", "4", "2"}},
        {2, &PerformerGroup::OrderEvenThenOdd, {"1", "2"}},
        {2, &PerformerGroup::OrderEvenThenOddBack, {"1", "2"}},
        {4, &PerformerGroup::Reverse, {"4", "3", "2", "1"}},
        {5, &PerformerGroup::Reverse, {"5", "4", "3", "2", "1"}},
    };
    for (const Case& c : cases) {
        PerformerGroup g("G", false, false);
        Fill(g, c.count);
        (g.*c.op)();
        EXPECT_EQ(Names(g), c.expected) << "count " << c.count;
    }

    PerformerGroup g("G", false, false);
    Fill(g, 3);
    // The last item has no next, the first no previous, and -1 is no index: all three calls must
    // leave the order alone.
    g.SwapWithNext(2);
    g.SwapWithPrevious(0);
    g.SwapWithNext(-1);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"1", "2", "3"}));
    // Swapping 0 and 1 gives 2, 1, 3; swapping 2 with 1 then gives 2, 3, 1.
    g.SwapWithNext(0);
    g.SwapWithPrevious(2);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(GroupFixture, Group_SortsByFieldPositionStably) {
    // Performers 1 and 3 tie at x = 5, so they must keep their relative order in both sorts. Y is
    // the negated x, which puts that pair first when sorting by y.
    const float xs[] = {5, 1, 5, 3};
    PerformerGroup g("G", false, false);
    for (int i = 0; i < 4; ++i) {
        performers[i]->SetFieldPosition(VECTOR3(xs[i], -xs[i], 0), 1, 0);
        // The sorts take no set or count, so each performer is first moved to the place just
        // written.
        performers[i]->MoveToSubsetStart(1, 0);
        g.Add(performers[i]);
    }
    g.SortByX();
    EXPECT_EQ(Names(g), (std::vector<std::string>{"2", "4", "1", "3"}));
    g.SortByY();
    EXPECT_EQ(Names(g), (std::vector<std::string>{"1", "3", "4", "2"}));
}

TEST_F(GroupFixture, Group_DyingPerformerLeavesItsGroupsOrIsFollowedByNamesake) {
    PerformerGroup g("G", true, false);
    Fill(g, 3);
    // The list and the fixture each hold a reference; the item disappears once both are gone and
    // no namesake is in the list.
    list->DeletePerformerByName("2");
    performers[1].reset();
    EXPECT_EQ(g.GetCount(), 2);
    EXPECT_FALSE(g.Contains("2"));

    // A performer of the same name in the list takes the dying one's place.
    auto stranger = std::make_shared<Performer>("3");
    // Keeps the old performer alive until its namesake is in the list. Were it to die earlier, its
    // item would be dropped, as happened with "2".
    auto original = performers[2];
    performers[2].reset();
    list->DeletePerformerByName("3");
    cdz::test::AddNamedPerformer("3");
    original.reset();
    EXPECT_EQ(g.GetCount(), 2);
    EXPECT_EQ(g.GetPerformerByName("3"), list->GetPerformerByName("3"));
}

TEST_F(GroupFixture, Group_OutlivesThePerformerList) {
    PerformerGroup g("G", true, false);
    Fill(g, 2);
    // Dropping the fixture's references first makes the list's destruction release the last ones
    // while the group still exists.
    performers.clear();
    PerformerListSingleton::DestroyInstance();
    EXPECT_EQ(g.GetCount(), 0);
}

TEST_F(GroupFixture, Group_AnItemWithAnEmptyNameIsNeverRelinked) {
    PerformerGroup g("G", false, false);
    auto seven = cdz::test::AddNamedPerformer("7");
    auto unnamedInList = cdz::test::AddNamedPerformer("");
    {
        auto temp = std::make_shared<Performer>("7");
        auto unnamed = std::make_shared<Performer>("");
        g.Add(temp);
        g.Add(unnamed);
        // Both temporaries are alive here, so the sweep must keep the first item on temp rather
        // than switch it to the listed "7".
        g.RemoveExpired(false);
        EXPECT_EQ(g.GetPerformerAt(0), temp);
    }
    // Once the temporaries die, the first item is relinked to the listed "7" and the second is
    // dropped, although the list has a performer with the same name as that one too.
    EXPECT_EQ(g.GetCount(), 1);
    EXPECT_EQ(g.GetPerformerAt(0), seven);
    EXPECT_FALSE(g.Contains(""));
}

TEST_F(GroupFixture, Group_CopyFromDoesNotTellTheNewMembers) {
    PerformerGroup source("Source", true, true);
    source.SetDescription("desc");
    source.SetColour(VECTOR4(1, 0, 0, 0.5f));
    Fill(source, 3);
    PerformerGroup target("Target", true, false);
    target.Add(performers[5]);

    target.CopyFrom(source);
    EXPECT_EQ(target.GetName(), "Source");
    EXPECT_EQ(target.GetDescription(), "desc");
    EXPECT_TRUE(target.IsFromSet());
    EXPECT_TRUE(target.GetTrackMembership());
    EXPECT_EQ(target.GetColour(), VECTOR4(1, 0, 0, 0.5f));
    EXPECT_EQ(Names(target), (std::vector<std::string>{"1", "2", "3"}));
    // The replaced member is told that it left, under the target's old name.
    EXPECT_TRUE(performers[5]->GetGroupNames().empty());
    // Two tracking groups named Source now own this performer, yet the name appears once because
    // copying did not announce the new membership.
    EXPECT_EQ(performers[0]->GetGroupNames(), std::vector<std::string>{"Source"});
    EXPECT_EQ(performers[0]->GetOwningGroups().size(), 2u);
    // Copying onto itself must keep the members; clearing the target before reading the source
    // would lose them.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetCount(), 3);

    // The copy constructor takes the flags first and so tells the members.
    PerformerGroup copied(static_cast<const Group&>(source));
    EXPECT_EQ(copied.GetType(), Group::TYPE_PERFORMER);
    EXPECT_EQ(Names(copied), Names(source));
}

TEST_F(GroupFixture, ObjectGroup_OutOfRangePerformerIsAnError) {
    ObjectGroup og("O", true, false, false);
    og.Add(performers[0]);
    EXPECT_EQ(og.GetPerformerAt(0), performers[0]);
    EXPECT_EQ(og.GetLastPerformer(), performers[0]);
    // An object group throws for a performer index out of range, but returns null from
    // GetObjectAt. A performer group returns null in the same case, as checked at the end, so
    // callers cannot treat the two classes alike.
    EXPECT_THROW(og.GetPerformerAt(1), std::runtime_error);
    EXPECT_EQ(og.GetObjectAt(-1), nullptr);
    EXPECT_FALSE(og.RemoveAt(1));
    EXPECT_TRUE(og.RemoveAt(0));
    EXPECT_EQ(og.GetLastPerformer(), nullptr);
    EXPECT_TRUE(performers[0]->GetOwningGroups().empty());

    PerformerGroup pg("P", false, false);
    EXPECT_EQ(pg.GetPerformerAt(3), nullptr);
}

TEST(GroupArchive, SettingsRoundTripWithoutMembers) {
    // The name holds a space and a two-byte UTF-8 character, which the text format has to carry
    // through unchanged.
    PerformerGroup g("Flutes \xC3\xA9", false, true);
    g.SetDescription("two words");
    g.SetColour(VECTOR4(0.25f, 0.5f, 0.75f, 1));
    g.SetIsCopy(true);
    auto p = std::make_shared<Performer>("1");
    // Gives the group a member, so that the empty group read back proves members are not archived.
    g.Add(p);

    std::stringstream stream;
    {
        cdz::files::TextOArchive oa(stream);
        oa << static_cast<const PerformerGroup&>(g);
    }
    const std::string first = stream.str();
    // Starts with both flags opposite to those written, so a flag that was not read would show.
    PerformerGroup back("", true, false);
    {
        cdz::files::CheckedTextIArchive ia(stream);
        ia >> back;
    }
    EXPECT_EQ(back.GetName(), g.GetName());
    EXPECT_EQ(back.GetDescription(), "two words");
    EXPECT_TRUE(back.GetIsCopy());
    EXPECT_FALSE(back.GetTrackMembership());
    EXPECT_TRUE(back.IsFromSet());
    EXPECT_EQ(back.GetColour(), g.GetColour());
    EXPECT_TRUE(back.IsEmpty());

    std::stringstream again;
    {
        cdz::files::TextOArchive oa(again);
        oa << static_cast<const PerformerGroup&>(back);
    }
    // Writing the restored group must give identical text, which covers the archived settings in
    // one comparison.
    EXPECT_EQ(again.str(), first);

    // The older record of the same six fields fills a group through its settings.
    GroupData data;
    std::stringstream old;
    {
        cdz::files::TextOArchive oa(old);
        GroupData written;
        written.name = "Old";
        written.fromSet = true;
        oa << written;
    }
    {
        cdz::files::CheckedTextIArchive ia(old);
        ia >> data;
    }
    // Not from a set at first, so the final check can only pass if the flag came from the record.
    PerformerGroup fromOld("", true, false);
    fromOld.CopySettingsFrom(data);
    EXPECT_EQ(fromOld.GetName(), "Old");
    EXPECT_TRUE(fromOld.IsFromSet());
}
