/*
 * Checks which hit wins when one pick touches several objects. Each case lists hits as rows of
 * names; these are flattened into the record layout of an OpenGL selection buffer, handed to
 * PriorityHitList with the hit count, and the returned names are compared with the expected row.
 * Every depth is written as 0, so only the names and the order of the hits can decide.
 */
#include "view/PriorityHitList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {
// A selection buffer of hits given by their names (depths 0).
std::vector<unsigned int> Buffer(const std::vector<std::vector<unsigned int>>& hits) {
    std::vector<unsigned int> buffer;
    for (const auto& names : hits) {
        // A record is the name count, two depths, then the names: {800, 903} becomes 2, 0, 0, 800,
        // 903.
        buffer.push_back(static_cast<unsigned int>(names.size()));
        buffer.push_back(0);
        buffer.push_back(0);
        buffer.insert(buffer.end(), names.begin(), names.end());
    }
    return buffer;
}

struct RankCase {
    const char* name;
    std::vector<std::vector<unsigned int>> hits;
    std::vector<unsigned int> winner;
};

class HitRanking : public ::testing::TestWithParam<RankCase> {};

TEST_P(HitRanking, TheKindOfObjectDecidesNotTheDepth) {
    const RankCase& c = GetParam();
    const std::vector<unsigned int> buffer = Buffer(c.hits);
    EXPECT_EQ(PriorityHitList(int(c.hits.size()), buffer.data()).GetHighestPriorityHit(), c.winner);
}

// Wherever a better rank must win, the winner stands second, so simply returning the first hit
// would fail; the two cases without a better rank expect the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitRanking,
    ::testing::Values(RankCase{"PerformerBeforeGroupLine", {{204, 1081, 0, 1, 0}, {204, 200, 3}}, {204, 200, 3}},
                      RankCase{"ToolBeforePerformer", {{204, 200, 1}, {800, 903}}, {800, 903}},
                      RankCase{"RotateHandleBeforePerformer", {{204, 200, 1}, {204, 902, 903}}, {204, 902, 903}},
                      RankCase{"FirstOfEqualRank", {{204, 200, 1}, {204, 200, 2}}, {204, 200, 1}},
                      RankCase{"FirstWhenNoneIsRanked", {{204, 320, 4, 0}, {204, 321, 5, 0}}, {204, 320, 4, 0}},
                      RankCase{"FormPartByItsFourthName", {{203, 201, 0, 527}, {203, 201, 1, 1}}, {203, 201, 1, 1}},
                      // In group picking the line's registry index is its key, and it outranks any path.
                      RankCase{"GroupLineBeforePath", {{204, 320, 4, 0}, {1082, 0, 2, 1}}, {1082, 0, 2, 1}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST(HitRanking, NoHitIsAnError) {
    EXPECT_THROW(PriorityHitList(0, nullptr).GetHighestPriorityHit(), std::range_error);
}

}  // namespace
