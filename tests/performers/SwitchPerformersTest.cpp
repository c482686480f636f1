/*
 * Tests how a group's members trade places over a range of sets, and what a refused trade and the
 * validation log leave behind. The fixture builds a small drill whose coordinates reveal both
 * performer and set, so an expected point shows whose path is being walked. Each switching test
 * sets the current position first, because the range runs between it and the target passed to the
 * call. Results are checked point by point or by comparing snapshots of the whole drill.
 */
#include "performers/PerformerGroup.h"

#include "PerformerTestSupport.h"

#include <map>
#include <tuple>

// Four sets of 8 counts; performer a walks x = 0, 1, 2, 3 and b walks x = 10, 11, 12, 13 at y = set.
class SwitchPerformers : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        // Each inner list holds the subset counts of one set, so every set here is a single subset
        // of 8 counts.
        Build({{8}, {8}, {8}, {8}, {8}});
        a = Add(0, 0);
        b = Add(10, 0);
        c = Add(20, 0);
        for (int set = 1; set <= 5; ++set) {
            // In set 3 this puts a at (2, 3), b at (12, 3) and c at (22, 3). No two places
            // coincide, so a mix-up of performers or sets shows up in the coordinates.
            a->SetFieldPosition(VECTOR3(float(set - 1), float(set), 0), set, 0);
            b->SetFieldPosition(VECTOR3(float(set + 9), float(set), 0), set, 0);
            c->SetFieldPosition(VECTOR3(float(set + 19), float(set), 0), set, 0);
        }
        group = std::make_unique<PerformerGroup>("switch", false, false);
        group->Add(a);
        group->Add(b);
    }
    // Every performer's place at the start and in the middle of every set.
    std::map<std::tuple<std::string, int, int>, VECTOR3> Snapshot() {
        // Keyed by name rather than pointer, so snapshots stay comparable after the fixture has
        // been rebuilt with new performer objects.
        std::map<std::tuple<std::string, int, int>, VECTOR3> shot;
        for (const auto& performer : list->GetPerformerList()) {
            for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
                shot[{performer->GetName(), set, 0}] = performer->GetPositionAt(set, 0);
                // Count 4 is the middle of an 8-count set, which exposes a changed move even where
                // the starting places still agree.
                shot[{performer->GetName(), set, 4}] = performer->ComputePositionAt(set, 4);
            }
        }
        return shot;
    }
    // c stays outside the group unless a test adds it, so it can show that non-members are left
    // alone.
    std::shared_ptr<Performer> a, b, c;
    std::unique_ptr<PerformerGroup> group;
};

static bool Same(const std::map<std::tuple<std::string, int, int>, VECTOR3>& x,
          const std::map<std::tuple<std::string, int, int>, VECTOR3>& y) {
    // With equal sizes, finding every key of x in y proves the key sets equal; a missing key makes
    // at() throw.
    if (x.size() != y.size()) return false;
    for (const auto& [key, point] : x) {
        const VECTOR3& other = y.at(key);
        for (int i = 0; i < 3; ++i)
            if (std::abs(point[i] - other[i]) > 1e-4f) return false;
    }
    return true;
}

TEST_F(SwitchPerformers, AtTheCurrentPositionOnlyThatPlaceIsExchanged) {
    dls->SetCurrentSetAndCount(2, 0);
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 1, 2, 0));
    ExpectPoint(a->GetPositionAt(2, 0), VECTOR3(11, 2, 0));
    ExpectPoint(b->GetPositionAt(2, 0), VECTOR3(1, 2, 0));
    // The other sets keep their places.
    ExpectPoint(a->GetPositionAt(3, 0), VECTOR3(2, 3, 0));
    ExpectPoint(b->GetPositionAt(1, 0), VECTOR3(10, 1, 0));
    ExpectPoint(c->GetPositionAt(2, 0), VECTOR3(21, 2, 0));
}

TEST_F(SwitchPerformers, AcrossSetsTheMovesGoAlongAndTheTargetTakesOnlyItsPlace) {
    dls->SetCurrentSetAndCount(2, 0);
    // The current set 2 and target set 4 bound the range, so places change at the starts of sets
    // 2, 3 and 4.
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 1, 4, 0));
    for (int set : {2, 3, 4}) {
        ExpectPoint(a->GetPositionAt(set, 0), VECTOR3(float(set + 9), float(set), 0));
        ExpectPoint(b->GetPositionAt(set, 0), VECTOR3(float(set - 1), float(set), 0));
    }
    // Half-way through set 3, a walks b's old path.
    ExpectPoint(a->ComputePositionAt(3, 4), VECTOR3(12.5f, 3.5f, 0));
    // Set 5 and set 1 stay.
    ExpectPoint(a->GetPositionAt(5, 0), VECTOR3(4, 5, 0));
    ExpectPoint(b->GetPositionAt(1, 0), VECTOR3(10, 1, 0));
}

TEST_F(SwitchPerformers, ATargetBeforeTheCurrentPositionSwitchesTheSameRange) {
    dls->SetCurrentSetAndCount(4, 0);
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 1, 2, 0));
    const auto backwards = Snapshot();

    // Rebuilds the drill by hand so the second switch starts from the original places; the
    // snapshot holds copies and survives this.
    TearDown();
    SetUp();
    dls->SetCurrentSetAndCount(2, 0);
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 1, 4, 0));
    EXPECT_TRUE(Same(Snapshot(), backwards));
}

TEST_F(SwitchPerformers, ARotationOfZeroChangesNoPlace) {
    const auto before = Snapshot();
    dls->SetCurrentSetAndCount(1, 0);
    // Zero is a valid rotation and succeeds, with each member keeping its own place.
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 0, 3, 0));
    EXPECT_TRUE(Same(Snapshot(), before));
}

TEST_F(SwitchPerformers, ThreeMembersRotateTheirPlaces) {
    group->Add(c);
    dls->SetCurrentSetAndCount(2, 0);
    ASSERT_TRUE(list->SwitchPerformers(group.get(), 1, 2, 0));
    // With rotation 1 each member takes the place of the next one in group order, and the last
    // wraps round: a gets 11, b gets 21, c gets 1.
    ExpectPoint(a->GetPositionAt(2, 0), VECTOR3(11, 2, 0));
    ExpectPoint(b->GetPositionAt(2, 0), VECTOR3(21, 2, 0));
    ExpectPoint(c->GetPositionAt(2, 0), VECTOR3(1, 2, 0));
}

TEST_F(SwitchPerformers, RefusedSwitchesLeaveEveryPerformerAsItWas) {
    dls->SetCurrentSetAndCount(2, 0);
    const auto before = Snapshot();
    SetsLogCapture log;
    PerformerGroup empty("empty", false, false);
    // The group has two members, so only rotations 0 and 1 are accepted. The calls after these two
    // fail on the target or the group instead, using rotations that are in range.
    EXPECT_FALSE(list->SwitchPerformers(group.get(), 2, 4, 0));
    EXPECT_FALSE(list->SwitchPerformers(group.get(), -1, 4, 0));
    EXPECT_FALSE(list->SwitchPerformers(group.get(), 1, 9, 0));
    EXPECT_FALSE(list->SwitchPerformers(group.get(), 1, 3, 4));
    EXPECT_FALSE(list->SwitchPerformers(&empty, 0, 3, 0));
    EXPECT_FALSE(list->SwitchPerformers(nullptr, 0, 3, 0));
    EXPECT_TRUE(log.Contains("PLS::SwitchPerformers: rotation 2 is outside 0 to 1"));
    EXPECT_TRUE(Same(Snapshot(), before));
    int subset = -1;
    // A refusal must also leave the current set where it was.
    EXPECT_EQ(dls->GetCurrentSet(&subset), 2);
}

TEST_F(SwitchPerformers, ValidationOfAConsistentDrillLogsNoError) {
    SetsLogCapture log;
    list->ValidatePerformerSetData();
    // Must be checked before the split below, since the same capture goes on collecting messages.
    EXPECT_EQ(log.Count(wxLOG_Error), 0);
    EXPECT_TRUE(log.Contains("PerformerListSingleton::ValidatePerformerSetData: Start"));
    EXPECT_TRUE(log.Contains("PerformerListSingleton::ValidatePerformerSetData: End"));
    EXPECT_TRUE(log.Contains("Performer: " + a->GetName()));

    // A record missing for a subset that has moves is reported.
    a->GetSetData(2)->GetMotionControl()->SplitMOAtCount(1, 4);
    list->ValidatePerformerSetData();
    EXPECT_TRUE(log.Contains("Subset size in subset data doesn't match subset size motion control!"));
}
