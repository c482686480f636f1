/*
 * Checks how events are spread over the selected performers between a start and an end position.
 * Each case fills a fresh drill and selection, builds an EventStagger from them and compares the
 * set, count and delay of every performer with a table. Performers and sets live in singletons,
 * which are thrown away before and after each case so that no set or performer is left over to
 * shift the numbers.
 */
#include "tools/performers/EventStagger.h"

#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placement {
    int set, count;
    double delay;
};

// The expected list is indexed by performer, so it needs an entry for each of them.
struct StaggerCase {
    const char* name;
    int performers;
    SetCountPosition start, end;
    std::vector<Placement> expected;
};

// Three sets of 8, 8 and 16 counts.
class EventStaggerPlacement : public ::testing::TestWithParam<StaggerCase> {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->AddNewSet(8, -1, false, true);
        sets->AddNewSet(8, -1, false, true);
        sets->AddNewSet(16, -1, false, true);
    }
    void TearDown() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
    }
};

TEST_P(EventStaggerPlacement, FirstAtTheStartLastAtTheEndOthersEvenlyBetween) {
    const StaggerCase& c = GetParam();
    PerformerGroup selection("", false, false);
    for (int i = 0; i < c.performers; ++i) {
        selection.Add(PerformerListSingleton::GetInstance()->AddNewPerformer(0, 0, PerformerModels::kMaleModelName));
    }
    const EventStagger stagger(&selection, c.start, c.end);
    for (int i = 0; i < c.performers; ++i) {
        int set = 0, count = 0;
        // The delay starts at -1, which no case expects, so a placement that fails to write it is
        // noticed.
        double delay = -1;
        stagger.GetPlacement(i, &set, &count, &delay);
        EXPECT_EQ(set, c.expected[i].set) << "performer " << i;
        EXPECT_EQ(count, c.expected[i].count) << "performer " << i;
        EXPECT_NEAR(delay, c.expected[i].delay, 1e-4) << "performer " << i;
    }
}

// The gap is the range divided by one less than the performers, and the fraction of a count
// becomes the delay: 3 counts among three give 1.5, so the second stands at 3.5, count 3 with
// delay 0.5. Count 8 of an eight-count set is written as count 0 of the next, except at the end of
// the drill.
INSTANTIATE_TEST_SUITE_P(
    Ranges, EventStaggerPlacement,
    ::testing::Values(
        StaggerCase{"OnePerformerTakesTheStart", 1, {1, 0, 2}, {1, 0, 6}, {{1, 2, 0}}},
        StaggerCase{"AnEmptyRangePutsEveryoneAtItsStart", 3, {1, 0, 5}, {1, 0, 5}, {{1, 5, 0}, {1, 5, 0}, {1, 5, 0}}},
        StaggerCase{"FourOverSixCounts", 4, {1, 0, 1}, {1, 0, 7}, {{1, 1, 0}, {1, 3, 0}, {1, 5, 0}, {1, 7, 0}}},
        StaggerCase{"ThreeOverThreeCountsCarryHalfACount", 3, {1, 0, 2}, {1, 0, 5}, {{1, 2, 0}, {1, 3, 0.5}, {1, 5, 0}}},
        StaggerCase{"ARangeIntoTheNextSetWalksOn", 3, {1, 0, 6}, {2, 0, 2}, {{1, 6, 0}, {2, 0, 0}, {2, 2, 0}}},
        StaggerCase{"ThirdsLandOnTheRangeEnd", 4, {1, 0, 0}, {2, 0, 2}, {{1, 0, 0}, {1, 3, 1.0 / 3}, {1, 6, 2.0 / 3}, {2, 2, 0}}},
        StaggerCase{"TheEndOfTheDrillStaysInTheLastSet", 2, {3, 0, 0}, {3, 0, 16}, {{3, 0, 0}, {3, 16, 0}}}),
    [](const ::testing::TestParamInfo<StaggerCase>& info) { return std::string(info.param.name); });

}  // namespace
